/*
 * Steps ropes in a test world and checks where their particles end up. Hanging builds a rope held
 * at its own object, and HandAndKnee adds two attachments on child objects. The tests move
 * targets, switch attachments off or swap ropes, let time pass and compare positions. Held
 * particles are compared tightly, free ones with room for leftover swing.
 */
#include "engine/rope/rope.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 2 m rope of 21 particles hanging from (0, 5, 0).
struct Hanging {
    // No anchor is set, so particle 0 is held at the object's own transform. The settings are
    // written before the first step lays the chain out, which makes each segment 2 / 20 = 0.1
    // long.
    explicit Hanging(testing::TestWorld& tw) {
        go = tw.Make("Rope");
        go->transform()->set_position({0, 5, 0});
        rope = go->AddComponent<Rope>();
        rope->particleCount = 21;
        rope->length = 2.f;
        line = go->AddComponent<LineRenderer>();
    }
    // The worst single segment shows local stretch that the total length could hide.
    float LongestSegment() const {
        float worst = 0;
        for (int i = 1; i < rope->ParticleCount(); ++i)
            worst = std::max(worst, glm::distance(rope->Position(i - 1), rope->Position(i)));
        return worst;
    }
    GameObject* go;
    Rope* rope;
    LineRenderer* line;
};

TEST(Rope, AFreeEndHangsStraightDownAtItsLength) {
    testing::TestWorld tw;
    Hanging h(tw);
    tw.StepSeconds(4);
    ExpectNear(h.rope->Position(0), {0, 5, 0});
    // The anchor's height of 5 less the 2 m length.
    EXPECT_NEAR(h.rope->Position(20).y, 3.f, 0.03f);
    EXPECT_NEAR(h.rope->CurrentLength(), 2.f, 0.02f);
    EXPECT_LT(h.LongestSegment(), h.rope->SegmentLength() * 1.01f);
}

TEST(Rope, TheAnchorDragsTheRopeAlong) {
    testing::TestWorld tw;
    Hanging h(tw);
    tw.StepSeconds(1);
    h.go->transform()->set_position({3, 5, 0});
    // Moving a transform does nothing to the rope by itself; the new place is picked up by Hold in
    // the next physics step.
    tw.StepFrames(2);
    ExpectNear(h.rope->Position(0), {3, 5, 0});
    tw.StepSeconds(5);
    EXPECT_NEAR(h.rope->Position(20).x, 3.f, 0.2f);
    EXPECT_LT(h.rope->Position(20).y, 3.1f);
    EXPECT_NEAR(h.rope->CurrentLength(), 2.f, 0.02f);
}

TEST(Rope, AnAttachmentHoldsItsParticleAndItsTargetCanBeReSet) {
    testing::TestWorld tw;
    Hanging h(tw);
    GameObject* first = tw.Make("First");
    // About 1.41 m from the anchor at (0, 5, 0), so a 2 m rope has slack to sag.
    first->transform()->set_position({1, 4, 0});
    GameObject* second = tw.Make("Second");
    second->transform()->set_position({-1, 3.5f, 0.5f});
    auto* attach = tw.MakeWith<RopeParticleAttachment>("Harness");
    // Joining before a target is set is fine: Hold passes over the attachment until it has one.
    attach->set_rope(h.rope);
    attach->set_target(first->transform());
    tw.StepSeconds(2);
    ExpectNear(h.rope->Position(20), {1, 4, 0});
    // The rope is slack between its two ends and keeps its rest length.
    EXPECT_NEAR(h.rope->CurrentLength(), 2.f, 0.03f);
    float lowest = 5.f;
    for (const Vector3& p : h.rope->positions()) lowest = std::min(lowest, p.y);
    // The lower of the two held ends is at 4, so a point under 3.9 proves that the rope sags
    // between them.
    EXPECT_LT(lowest, 3.9f);

    attach->set_target(second->transform());
    tw.StepFrames(2);
    ExpectNear(h.rope->Position(20), {-1, 3.5f, 0.5f});
    tw.StepSeconds(3);
    EXPECT_NEAR(h.rope->CurrentLength(), 2.f, 0.03f);
    EXPECT_LT(h.LongestSegment(), h.rope->SegmentLength() * 1.04f);

    // A target that walks off carries the end with it.
    second->transform()->set_position({-1, 3.f, 0.5f});
    // This target is about 2.29 m from the anchor, beyond the rope's 2 m. The held end still lands
    // on it, because holding outranks the rest length.
    tw.StepFrames(2);
    ExpectNear(h.rope->Position(20), {-1, 3.f, 0.5f});

    // Let go, the end falls back under the anchor.
    attach->set_enabled(false);
    // Its mass comes back at the next step, and gravity and the tether to particle 0 do the rest.
    tw.StepSeconds(5);
    EXPECT_NEAR(h.rope->Position(20).x, 0.f, 0.2f);
    EXPECT_NEAR(h.rope->Position(20).y, 3.f, 0.05f);
}

TEST(Rope, TheRopeLaysItselfOutTowardsItsFirstTarget) {
    testing::TestWorld tw;
    Hanging h(tw);
    GameObject* hook = tw.Make("Hook");
    hook->transform()->set_position({2, 5, 0});
    auto* attach = tw.MakeWith<RopeParticleAttachment>("Harness");
    attach->particle = 10;
    attach->set_rope(h.rope);
    attach->set_target(hook->transform());
    // A zero time step runs layout, holding and relaxation without any fall. Ten segments rest at
    // 1 m but the hook is 2 m away, so particle 10 is laid out at x = 1 and then moved by Hold.
    // All of it happens along x, which is why the heights stay at 5.
    h.rope->Step(0.f);
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(h.rope->Position(i).y, 5.f, 1e-4f) << i;
    ExpectNear(h.rope->Position(10), {2, 5, 0});
}

TEST(Rope, TheLineGoesThroughTheParticles) {
    testing::TestWorld tw;
    Hanging h(tw);
    tw.StepFrames(10);
    // An assertion rather than an expectation, since the loop below reads 21 points.
    ASSERT_EQ(h.line->positionCount(), 21);
    EXPECT_TRUE(h.line->useWorldSpace);
    for (int i = 0; i < 21; ++i) ExpectNear(h.line->GetPosition(i), h.rope->Position(i));
}

// A rope held by a hand at its end and a knee a quarter of the way up, both attachments on
// children of the rope object and so holding it without being told which rope.
struct HandAndKnee {
    // The targets leave slack in both stretches: the knee is about 1.43 m from the anchor with 1.5
    // m of rope to it, and the hand about 0.36 m from the knee with 0.5 m between them.
    explicit HandAndKnee(testing::TestWorld& tw) : h(tw) {
        hand = tw.Make("Hand");
        hand->transform()->set_position({0.6f, 3.4f, 0});
        knee = tw.Make("Knee");
        knee->transform()->set_position({0.3f, 3.6f, 0});
        handAt = Attach(tw, "HandAttachment", -1, hand);
        kneeAt = Attach(tw, "KneeAttachment", 15, knee);
    }
    RopeParticleAttachment* Attach(testing::TestWorld& tw, const char* name, int particle,
                                   GameObject* target) {
        GameObject* child = tw.Make(name);
        // Parenting comes before adding the component, because the attachment looks upwards for
        // its rope when it is enabled and would find none from a loose object.
        child->transform()->SetParent(h.go->transform(), false);
        auto* a = child->AddComponent<RopeParticleAttachment>();
        a->particle = particle;
        a->set_target(target->transform());
        return a;
    }
    Hanging h;
    GameObject* hand;
    GameObject* knee;
    RopeParticleAttachment* handAt;
    RopeParticleAttachment* kneeAt;
};

TEST(Rope, AttachmentsOnItsChildrenHoldTheirParticlesAtOnce) {
    testing::TestWorld tw;
    HandAndKnee r(tw);
    EXPECT_EQ(r.handAt->rope(), r.h.rope);
    // Checked before any step: joining happens on enabling, not during the simulation.
    EXPECT_EQ(r.h.rope->Attachments().size(), 2u);
    tw.StepSeconds(2);
    ExpectNear(r.h.rope->Position(20), {0.6f, 3.4f, 0});
    ExpectNear(r.h.rope->Position(15), {0.3f, 3.6f, 0});
    ExpectNear(r.h.rope->Position(0), {0, 5, 0});
    EXPECT_LT(r.h.LongestSegment(), r.h.rope->SegmentLength() * 1.04f);

    // Both follow their targets step by step.
    r.hand->transform()->set_position({0.8f, 3.3f, 0.2f});
    r.knee->transform()->set_position({0.5f, 3.5f, 0.2f});
    tw.StepFrames(2);
    ExpectNear(r.h.rope->Position(20), {0.8f, 3.3f, 0.2f});
    ExpectNear(r.h.rope->Position(15), {0.5f, 3.5f, 0.2f});
}

TEST(Rope, ReTargetingOneAttachmentLeavesTheOtherWhereItWas) {
    testing::TestWorld tw;
    HandAndKnee r(tw);
    tw.StepSeconds(1);
    GameObject* ledge = tw.Make("Ledge");
    // About 0.36 m from the knee, within the 0.5 m of rope between particles 15 and 20, so no
    // segment has to stretch.
    ledge->transform()->set_position({0.1f, 3.3f, 0});
    // Swapping the target leaves the attachment registered; the rope reads the new one at its next
    // step.
    r.handAt->set_target(ledge->transform());
    tw.StepSeconds(2);
    ExpectNear(r.h.rope->Position(20), {0.1f, 3.3f, 0});
    ExpectNear(r.h.rope->Position(15), {0.3f, 3.6f, 0});
    EXPECT_EQ(r.kneeAt->target(), r.knee->transform());
    EXPECT_LT(r.h.LongestSegment(), r.h.rope->SegmentLength() * 1.04f);
}

TEST(Rope, HeldByItsOwnTransformItKeepsItsLengthAndHangs) {
    testing::TestWorld tw;
    HandAndKnee r(tw);
    tw.StepSeconds(1);
    // Let go of the character: both ends go back to where the rope hangs from.
    r.handAt->set_target(r.h.go->transform());
    // Particles 0, 15 and 20 now share one point, leaving a loop of 1.5 m and one of 0.5 m.
    r.kneeAt->set_target(r.h.go->transform());
    // The character falls away; the rope must not follow.
    r.hand->transform()->set_position({0, -20, 0});
    r.knee->transform()->set_position({0, -20, 0});
    tw.StepSeconds(4);
    ExpectNear(r.h.rope->Position(20), {0, 5, 0});
    ExpectNear(r.h.rope->Position(15), {0, 5, 0});
    EXPECT_NEAR(r.h.rope->CurrentLength(), 2.f, 0.03f);
    // Folded in two: the free stretch between the anchor and the knee droops under it.
    float lowest = 5.f;
    for (const Vector3& p : r.h.rope->positions()) lowest = std::min(lowest, p.y);
    // The longer loop of 1.5 m hangs down by half its length, 0.75. The shorter one reaches about
    // 0.25.
    EXPECT_NEAR(lowest, 5.f - 0.75f, 0.08f);
    // A rope still tied to the fallen targets would have points far below 4.
    for (const Vector3& p : r.h.rope->positions()) EXPECT_GT(p.y, 4.f);
}

TEST(Rope, ADisabledChildAttachmentLetsGoAndAnExplicitRopeWins) {
    testing::TestWorld tw;
    HandAndKnee r(tw);
    Hanging other(tw);
    other.go->transform()->set_position({3, 5, 0});
    // Takes effect at once: the attachment leaves the rope above it and joins the other, as the
    // two counts below show before any step.
    r.kneeAt->set_rope(other.rope);
    EXPECT_EQ(r.h.rope->Attachments().size(), 1u);
    ASSERT_EQ(other.rope->Attachments().size(), 1u);
    // Deactivating the object disables its attachment, which withdraws from the rope.
    r.handAt->gameObject()->SetActive(false);
    EXPECT_TRUE(r.h.rope->Attachments().empty());
    tw.StepSeconds(4);
    EXPECT_NEAR(r.h.rope->Position(20).x, 0.f, 0.1f);
    EXPECT_NEAR(r.h.rope->Position(20).y, 3.f, 0.05f);
    // The knee is about 3 m from this rope's anchor, twice what 15 segments span, and its particle
    // is held there all the same.
    ExpectNear(other.rope->Position(15), {0.3f, 3.6f, 0});
}

// Where the end of a rope laid out level has swung to after 0.3 s at a time scale.
float EndAfterSwing(double timeScale) {
    testing::TestWorld tw;
    tw.world().time().timeScale = timeScale;
    Hanging h(tw);
    GameObject* hook = tw.Make("Hook");
    // Exactly the rope's length from the anchor, so the chain is laid out level and taut.
    hook->transform()->set_position({2, 5, 0});
    auto* attach = tw.MakeWith<RopeParticleAttachment>("Harness");
    attach->set_rope(h.rope);
    attach->set_target(hook->transform());
    // Lays the rope out and holds its end without letting time pass, so both time scales start
    // from the same shape at rest.
    h.rope->Step(0.f);
    attach->set_enabled(false);
    tw.StepSeconds(0.3);
    return h.rope->Position(20).y;
}

TEST(Rope, ItStepsWithPhysicsOnGameTime) {
    // At scale 0.4 the 0.3 s become 0.12 s of game time. Plain free fall would drop about 0.44 m
    // in 0.3 s and 0.07 m in 0.12 s, which leaves a wide gap for the comparison.
    const float normal = EndAfterSwing(1.0), slow = EndAfterSwing(0.4);
    EXPECT_LT(normal, 4.8f);
    EXPECT_GT(slow, normal + 0.2f);
    // The slowed rope must still have moved.
    EXPECT_LT(slow, 5.f);
}

}  // namespace
}  // namespace engine
