/*
 * Drives ParticleSystem through a test world to check emission, start ranges, cycles, stopping,
 * gravity, seeding and reach into children. The fixture builds a system with no emission rate and
 * no start speed, so a test turns on just the behaviour it measures. Particles then come from a
 * direct Emit or from Play followed by stepping the world, and the tests read back counts, flags
 * and the live particles.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    testing::TestWorld tw{0.02};
    // The object is inactive while the component is added and set up, and activated last.
    // playOnAwake defaults to true, so a component enabled straight away could start playing
    // before the line that turns it off.
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        GameObject* go = tw.Make("Sparks");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = MinMaxCurve(1.f);
        ps->main.startSpeed = MinMaxCurve(0.f);
        ps->emission.rateOverTime = MinMaxCurve(0.f);
        go->SetActive(true);
        return ps;
    }
};

// The lifetime is fixed at 1 second, so all seven are alive at 0.9 and none at 1.1. isStopped()
// also needs an empty particle list, which is why it is checked last.
TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    tw.StepSeconds(0.9);
    EXPECT_EQ(ps->particleCount(), 7);
    tw.StepSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StartValuesComeFromTheirRanges) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = MinMaxCurve(0.5f, 2.f);
    ps->main.startSize = MinMaxCurve(0.1f, 0.3f);
    ps->main.startColor = MinMaxGradient(Color::Red());
    // Values below 0.7 fill 0.2 of the 1.5 wide lifetime range, about 13%, and so do those above
    // 1.8. With 200 uniform draws, missing either end is practically impossible.
    ps->Emit(200);
    // Both start outside the range 0.5 to 2, so the first particle replaces them.
    float lo = 10, hi = 0;
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 2.f);
        EXPECT_GE(p.startSize, 0.1f);
        EXPECT_LE(p.startSize, 0.3f);
        EXPECT_EQ(p.startColor, Color::Red());
        lo = std::min(lo, p.startLifetime);
        hi = std::max(hi, p.startLifetime);
    }
    EXPECT_LT(lo, 0.7f);  // the range is used, not one end of it
    EXPECT_GT(hi, 1.8f);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsWhilePlaying) {
    ParticleSystem* ps = MakeSystem();
    // Nothing dies within the test, so the count equals the total emitted: 20 per second for 1
    // second, give or take one for step rounding.
    ps->main.startLifetime = MinMaxCurve(100.f);
    ps->emission.rateOverTime = MinMaxCurve(20.f);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    tw.StepSeconds(1.0);
    EXPECT_NEAR(ps->particleCount(), 20, 1);

    // Turning the module off halts emission while the system itself is still playing.
    ps->emission.enabled = false;
    tw.StepSeconds(1.0);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
}

TEST_F(ParticleSystemTest, NonLoopingStopsEmittingAtDurationAndStopsPlayingWhenEmpty) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 1.f;
    ps->main.startLifetime = MinMaxCurve(0.5f);
    ps->emission.rateOverTime = MinMaxCurve(10.f);
    ps->emission.bursts.push_back({0.f, 5});
    ps->Play();
    // Emission ends at 1.0, and particles born after 0.6 are still alive at 1.1. The last ones die
    // by about 1.5, so at 1.7 the system is empty and playing ends.
    tw.StepSeconds(1.1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last particles still live
    EXPECT_GT(ps->particleCount(), 0);
    tw.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingRestartsItsBurstsEachCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 0.5f;
    ps->main.startLifetime = MinMaxCurve(100.f);
    ps->emission.bursts.push_back({0.f, 3});
    ps->Play();
    // The fixture's rate is zero, so only bursts count: 3 cycles of 3 particles make 9.
    tw.StepSeconds(1.2);  // cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(ps->particleCount(), 9);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessAskedToClear) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = MinMaxCurve(100.f);
    ps->emission.rateOverTime = MinMaxCurve(50.f);
    ps->Play();
    tw.StepSeconds(0.5);
    int n = ps->particleCount();
    ASSERT_GT(n, 0);
    // A plain Stop ends playing at once even with particles alive, unlike a non-looping system
    // that runs out. The second Stop shows that clearing also works on a system already stopped.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    tw.StepSeconds(0.5);
    EXPECT_EQ(ps->particleCount(), n);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, MovesOnGameTimeUnderGravity) {
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.gravityModifier = 1.f;
    ps->main.startLifetime = MinMaxCurve(10.f);
    ps->transform()->set_position({0, 10, 0});
    ps->Emit(1);
    Vector3 start = ps->ToWorld(ps->particles()[0]);
    EXPECT_NEAR(glm::length(start - Vector3(0, 10, 0)), 0, 1.001f);  // inside the cone's base

    // With game time frozen the position must match exactly, not just nearly.
    Time::set_timeScale(0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(ps->ToWorld(ps->particles()[0]), start);

    Time::set_timeScale(1);
    tw.StepSeconds(1.0);
    Vector3 now = ps->ToWorld(ps->particles()[0]);
    // Start speed is zero, so only gravity moves the particle: half of 9.81 over one second is
    // about 4.9 down. The tolerance leaves room for stepped integration.
    EXPECT_NEAR(now.y - start.y, -0.5f * 9.81f, 0.5f);
    EXPECT_NEAR(now.x, start.x, 1e-4f);
}

// Activation inside MakeSystem is enough to start playing, with no world step. Deactivation must
// both drop the particles and end playing.
TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivationClears) {
    ParticleSystem* ps = MakeSystem(true);
    EXPECT_TRUE(ps->isPlaying());
    ps->Emit(3);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    ParticleSystem* a = MakeSystem();
    ParticleSystem* b = MakeSystem();
    // The seed is set after the systems were enabled but before their first Emit, so it must still
    // take effect at that point. The speed range makes the velocities depend on the random draws.
    a->randomSeed = b->randomSeed = 42;
    a->main.startSpeed = b->main.startSpeed = MinMaxCurve(1.f, 5.f);
    a->Emit(10);
    b->Emit(10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    }
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildren) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* child = MakeSystem();
    child->transform()->SetParent(parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false limits the stop to the parent; the later call without arguments reaches the
    // child too.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}

}  // namespace
}  // namespace engine
