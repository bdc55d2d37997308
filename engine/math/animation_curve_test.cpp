/*
 * Checks AnimationCurve from three sides: the values it evaluates to, the upkeep of its key list,
 * and reading and writing its keys through Fields and Json. The tests share no state, each
 * building its own curves. Evaluation is driven by a table, so a new case is one more row.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/content/reflect.h"

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time, value;
    };
    // An infinite out tangent marks a stepped segment: the "stepped" row still expects 1 at 0.99,
    // just before the key of value 5.
    const float inf = std::numeric_limits<float>::infinity();
    // Keyframe takes time, value, in tangent, out tangent. For the "tangents" row at s = 0.5, the
    // slope term is 0.125 * 2 = 0.25 and the ease term 0.5, giving 0.75.
    const Case cases[] = {
        {"empty", AnimationCurve{}, 0.5f, 0.f},
        {"one key", AnimationCurve{Keyframe(0.3f, 4.f)}, 7.f, 4.f},
        {"line, inside", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.f},
        {"line, before the first key", AnimationCurve::Linear(0, 0, 2, 4), -1.f, 0.f},
        {"line, after the last key", AnimationCurve::Linear(0, 0, 2, 4), 3.f, 4.f},
        // Flat tangents: 3s^2 - 2s^3.
        {"ease in-out, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Slope 2 leaving 0 and 0 arriving at 1: s^3 - 2s^2 + s scaled by the slope, plus the ease.
        {"tangents", AnimationCurve{Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)}, 0.5f, 0.75f},
        {"stepped", AnimationCurve{Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)}, 0.99f, 1.f},
        {"on a middle key", AnimationCurve{Keyframe(0, 0), Keyframe(0.5f, 2), Keyframe(1, 1)}, 0.5f,
         2.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6f) << c.name;
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    // Passed in reverse on purpose: the constructor has to sort.
    AnimationCurve curve{Keyframe(1, 10), Keyframe(0, 0)};
    EXPECT_EQ(curve[0].time, 0.f);
    // AddKey returns the index where the key landed, here between times 0 and 1. The refused
    // duplicate below leaves the first value, 7, in place.
    EXPECT_EQ(curve.AddKey(0.5f, 7), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 9), -1) << "one key per time";
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.Evaluate(0.5f), 7.f);
    curve.RemoveKey(1);
    // An index past the end removes nothing, so two keys remain.
    curve.RemoveKey(9);
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurve, ContentAuthorsItsKeysAndReadsThemBackInOrder) {
    // The later key comes first, and each key leaves out one tangent, which must read as 0.
    Json authored = Json::parse(R"({"keys": [
        {"time": 1, "value": 1, "inTangent": 0.5},
        {"time": 0, "value": 0, "outTangent": 2}
    ]})");
    AnimationCurve curve;
    Fields reader(Fields::Mode::Read, &authored, nullptr);
    curve.Reflect(reader);
    EXPECT_TRUE(reader.errors().empty());
    // An ASSERT, since the lines after it index the keys.
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0], Keyframe(0, 0, 0, 2));
    EXPECT_EQ(curve[1], Keyframe(1, 1, 0.5f, 0));

    // Round trip: what Write mode produces must read back as an equal curve.
    Json written;
    Fields writer(Fields::Mode::Write, &written, nullptr);
    curve.Reflect(writer);
    AnimationCurve copy;
    Fields again(Fields::Mode::Read, &written, nullptr);
    copy.Reflect(again);
    EXPECT_EQ(copy, curve);

    Json bad = Json::parse(R"({"keys": [{"time": "soon", "tangent": 1}]})");
    Fields badReader(Fields::Mode::Read, &bad, nullptr);
    AnimationCurve broken;
    broken.Reflect(badReader);
    ASSERT_EQ(badReader.errors().size(), 2u);
    // The message has to carry the path of the faulty field, so that an author can find it in the
    // content.
    EXPECT_NE(badReader.errors()[0].find("keys[0].time"), std::string::npos)
        << badReader.errors()[0];
}

}  // namespace
}  // namespace engine
