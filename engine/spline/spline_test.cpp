/*
 * Checks that a spline maps distance to place and direction evenly, and that a follower moves
 * along it, stops and reports its arrival. The follower tests share a fixture with a straight path
 * of length 10 along z, so the object's z can be read as the distance travelled. Time moves only
 * when a test steps frames.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Points bunched at one end of a straight line: a parameter walk would crawl there and rush
// across the wide gap; a distance walk must not notice.
std::vector<Vector3> UnevenLine() {
    // The three segments are 0.5, 0.5 and 9 long, yet each spans one unit of the curve parameter.
    return {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 10}};
}

TEST(Spline, DistanceMapsToThePlaceWhateverThePointSpacing) {
    testing::TestWorld tw;
    auto* spline = tw.MakeWith<Spline>("Path");
    spline->SetPoints(UnevenLine());
    // The length is a sum of sampled chords, so it gets a looser tolerance than kTol.
    EXPECT_NEAR(spline->Length(), 10.f, 1e-2f);
    for (float d : {0.f, 0.25f, 1.f, 3.f, 7.5f, 10.f}) {
        SCOPED_TRACE(d);
        ExpectNear(spline->PointAt(d), {0, 0, d}, 1e-2f);
        ExpectNear(spline->TangentAt(d), Vec3::forward);
    }
    // Outside the path the ends hold.
    ExpectNear(spline->PointAt(-4.f), {0, 0, 0});
    ExpectNear(spline->PointAt(99.f), {0, 0, 10}, 1e-2f);
}

TEST(Spline, PassesThroughEveryPointAndReadsInWorldSpace) {
    testing::TestWorld tw;
    auto* spline = tw.MakeWith<Spline>("Path");
    spline->transform()->set_position({5, 0, 0});
    spline->SetPoints({{0, 0, 0}, {0, 0, 4}, {4, 0, 8}});
    ExpectNear(spline->PointAt(0.f), {5, 0, 0});
    // The last local point (4, 0, 8) moved by the object's (5, 0, 0).
    ExpectNear(spline->PointAt(spline->Length()), {9, 0, 8}, 1e-2f);
    // The middle point lies on the curve: some distance reaches it.
    float best = 1e9f;
    // Steps of 0.01 leave some sample within about 0.005 of the middle point, well under the 0.02
    // allowed.
    for (float d = 0; d <= spline->Length(); d += 0.01f)
        best = std::min(best, glm::length(spline->PointAt(d) - Vector3(5, 0, 4)));
    EXPECT_LT(best, 0.02f);
}

TEST(Spline, DegeneratePathsAnswerWithoutFaulting) {
    testing::TestWorld tw;
    auto* spline = tw.MakeWith<Spline>("Path");
    // No points have been set yet, so the local point is the origin and the object stands there
    // too.
    EXPECT_EQ(spline->Length(), 0.f);
    ExpectNear(spline->PointAt(3.f), {0, 0, 0});
    spline->SetPoints({{1, 2, 3}});
    EXPECT_EQ(spline->Length(), 0.f);
    ExpectNear(spline->PointAt(3.f), {1, 2, 3});
    // Two equal points pass the size checks and reach the curve code with a length of zero, unlike
    // the single point above.
    spline->SetPoints({{1, 2, 3}, {1, 2, 3}});
    ExpectNear(spline->PointAt(1.f), {1, 2, 3});
    ExpectNear(spline->TangentAt(1.f), Vec3::forward);
}

struct FollowerFixture : ::testing::Test {
    // Each frame lasts 0.1 s, so a speed of 2 covers 0.2 per frame.
    testing::TestWorld tw{0.1};
    Spline* spline = nullptr;
    SplineFollower* follower = nullptr;
    int ends = 0;

    void SetUp() override {
        spline = tw.MakeWith<Spline>("Path");
        spline->SetPoints(UnevenLine());
        follower = tw.MakeWith<SplineFollower>("Runner");
        // Also resets the distance to 0 and places the object, so the spline needs its points
        // first.
        follower->set_spline(spline);
        follower->set_followSpeed(2.f);
        follower->OnEnd.Add([this] { ++ends; });
    }
    float z() const { return follower->transform()->position().z; }
};

TEST_F(FollowerFixture, MovesAtItsSpeedInDistancePerSecond) {
    tw.StepFrames(10);  // 1 s
    EXPECT_NEAR(follower->distance(), 2.f, kTol);
    EXPECT_NEAR(z(), 2.f, 1e-2f);
    // Facing along the path.
    ExpectNear(follower->transform()->forward(), Vec3::forward);
}

TEST_F(FollowerFixture, ZeroSpeedHoldsAndAChangeOfSpeedKeepsThePlace) {
    // Five frames at 0.2 bring it to about 1.0.
    tw.StepFrames(5);
    const float here = z();
    follower->set_followSpeed(0.f);
    tw.StepFrames(20);
    EXPECT_NEAR(z(), here, 1e-5f);
    follower->set_followSpeed(6.f);
    tw.StepFrame();
    EXPECT_NEAR(z(), here + 0.6f, 1e-2f);  // on from where it stood, not from a rescaled place
}

TEST_F(FollowerFixture, ArrivalFiresTheEndOnceAndStops) {
    // 49 frames cover 9.8 of the 10. The end is due on frame 50, and stepping three more leaves
    // room for rounding in the summed distance.
    tw.StepFrames(49);
    EXPECT_EQ(ends, 0);
    tw.StepFrames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(follower->reachedEnd());
    EXPECT_NEAR(z(), 10.f, 1e-2f);
    tw.StepFrames(20);
    EXPECT_EQ(ends, 1);
    // Placing it again re-arms the end.
    follower->SetDistance(9.9f);
    // The first of these frames would pass 10 and is clamped to it; the second shows that the end
    // does not fire again.
    tw.StepFrames(2);
    EXPECT_EQ(ends, 2);
}

TEST_F(FollowerFixture, RunningBackStopsAtTheStartWithoutAnEnd) {
    follower->SetDistance(1.f);
    follower->set_followSpeed(-4.f);
    // At 0.4 per frame it goes from 1 to 0.6, 0.2 and then 0, and is held there for the remaining
    // frames.
    tw.StepFrames(10);
    EXPECT_NEAR(z(), 0.f, 1e-3f);
    EXPECT_EQ(ends, 0);
    ExpectNear(follower->transform()->forward(), Vec3::back);
}

TEST(SplineFollower, WithoutASplineItStaysPut) {
    testing::TestWorld tw;
    auto* follower = tw.MakeWith<SplineFollower>("Runner");
    follower->transform()->set_position({1, 1, 1});
    tw.StepFrames(5);
    // With no spline, neither Start nor Update touches the transform.
    ExpectNear(follower->transform()->position(), {1, 1, 1});
    EXPECT_FALSE(follower->reachedEnd());
}

}  // namespace
}  // namespace engine
