/*
 * Fires particles at two box walls in a stepped test world and checks which objects the emitter's
 * script hears about. The fixture places the walls and an emitter whose own emission is off, so
 * the particles in flight are the ones a test asks for with Emit. Stepping the world moves them,
 * and the tests then compare the logged names and the particle count. Settings are changed on the
 * live component between runs, after Clear has removed leftovers.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class HitLog : public Script {
public:
    std::vector<std::string> hits;
    void OnParticleCollision(GameObject* other) override { hits.push_back(other->name()); }
};

// An emitter at the origin firing along +z at 10 units a second, between a wall at z 5 and a back
// wall at z -5 (their faces at 4.5 and -4.5).
class ParticleCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Wall("Wall", 5);
        Wall("BackWall", -5);
        GameObject* go = tw.Make("Emitter");
        ps = go->AddComponent<ParticleSystem>();
        ps->emission.enabled = false;
        ps->shape.enabled = false;
        ps->main.startSpeed = MinMaxCurve(10.f);
        // Longer than any run below, so a particle that vanishes was killed by its collision and
        // not by its age.
        ps->main.startLifetime = MinMaxCurve(20.f);
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->collision.enabled = true;
        ps->collision.sendCollisionMessages = true;
        log = go->AddComponent<HitLog>();
    }
    BoxCollider* Wall(const char* name, float z) {
        auto* box = tw.MakeWith<BoxCollider>(name);
        box->set_size({10, 10, 1});
        box->transform()->set_position({0, 0, z});
        return box;
    }
    TestWorld tw{0.02};
    ParticleSystem* ps = nullptr;
    HitLog* log = nullptr;
};

TEST_F(ParticleCollisionTest, DyingParticlesReportTheirHitOnceEach) {
    ps->collision.lifetimeLoss = 1.f;
    ps->Emit(3);
    // That is 4.0 of the 4.5 units to the wall's face; the next 0.2 s would carry the particles to
    // 6.0, past it.
    tw.StepSeconds(0.4);
    EXPECT_TRUE(log->hits.empty()) << "still in flight";
    EXPECT_EQ(ps->particleCount(), 3);
    tw.StepSeconds(0.2);
    EXPECT_EQ(log->hits, (std::vector<std::string>{"Wall", "Wall", "Wall"}));
    EXPECT_EQ(ps->particleCount(), 0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(log->hits.size(), 3u);
}

TEST_F(ParticleCollisionTest, BouncingParticleReportsEachObjectOnce) {
    struct Case {
        ParticleSystemSimulationSpace space;
        float emitterYaw;  // a turned emitter fires at the back wall first
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {ParticleSystemSimulationSpace::World, 0.f, {"Wall", "BackWall"}},
        {ParticleSystemSimulationSpace::Local, 180.f, {"BackWall", "Wall"}},
    };
    for (const Case& c : cases) {
        log->hits.clear();
        ps->Clear();
        ps->main.simulationSpace = c.space;
        ps->transform()->set_eulerAngles({0, c.emitterYaw, 0});
        ps->collision.bounce = 1.f;
        // At 10 units a second the hits fall at about 0.45, 1.35, 2.25 and 3.15 s, so both walls
        // are struck twice but expected once each in the log.
        ps->Emit(1);
        // About four crossings of the 9 units between the walls.
        tw.StepSeconds(4.0);
        EXPECT_EQ(log->hits, c.expected);
        ASSERT_EQ(ps->particleCount(), 1);
        // In the Local case the stored position is relative to the turned emitter, so it is
        // converted before it is compared with the walls' world faces.
        Vector3 at = ps->ToWorld(ps->particles()[0]);
        EXPECT_LT(std::fabs(at.z), 4.5f) << "kept between the walls";
    }
}

TEST_F(ParticleCollisionTest, LayersMessagesAndTriggers) {
    GameObject* wall = World::Current()->Find("Wall");
    // Off the module's layers: passes through to nothing.
    wall->set_layer(8);
    ps->collision.collidesWith = ~(1 << 8);
    ps->collision.lifetimeLoss = 1.f;
    ps->Emit(1);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(log->hits.empty());
    EXPECT_EQ(ps->particleCount(), 1);

    // Triggers never stop particles; without messages a hit still kills.
    ps->Clear();
    // Back on a layer the mask includes, so the trigger flag alone lets the next particle through.
    wall->set_layer(0);
    wall->GetComponent<BoxCollider>()->set_isTrigger(true);
    ps->Emit(1);
    tw.StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 1);
    wall->GetComponent<BoxCollider>()->set_isTrigger(false);
    ps->Clear();
    ps->collision.sendCollisionMessages = false;
    ps->Emit(1);
    tw.StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(log->hits.empty());
}

}  // namespace
}  // namespace engine
