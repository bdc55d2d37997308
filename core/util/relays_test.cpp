/*
 * Checks the small components that pass animation events on to listeners, haptics and sound. The
 * calls go through ComponentRegistry::Invoke with the method's name as text, so renaming a method
 * without its registered name fails here even though the C++ still compiles.
 */
#include <gtest/gtest.h>

#include "core/feedback/trigger_sound_with_animator_event.h"
#include "core/feedback/vibration_trigger_with_event.h"
#include "core/game/game_config.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/content/registry.h"
#include "engine/testing/test_world.h"

namespace {

using Utilities::AnimEventTriggerDetector;

TEST(RelaysTest, AnimationEventsReachListenersByTheirAuthoredNames) {
    engine::testing::TestWorld world;
    auto* detector = world.MakeWith<AnimEventTriggerDetector>("animated");
    std::vector<std::string> keys;
    std::vector<float> floats;
    int plain = 0;
    // Each event gets its own recorder, so a call that raised the wrong event would show up in the
    // wrong place.
    detector->AnimEventOccured.Add([&](const std::string& k) { keys.push_back(k); });
    detector->AnimEventOccuredWithFloat.Add([&](float v) { floats.push_back(v); });
    detector->AnimEventOccuredNonParam.Add([&] { ++plain; });

    auto& registry = engine::ComponentRegistry::Get();
    EXPECT_TRUE(registry.Invoke(detector, "OnAnimEvent", std::string("Opened")));
    EXPECT_TRUE(registry.Invoke(detector, "OnAnimEventWithFloat", 0.5f));
    EXPECT_TRUE(registry.Invoke(detector, "OnAnimEventNonParam"));
    EXPECT_EQ(keys, std::vector<std::string>{"Opened"});
    EXPECT_EQ(floats, std::vector<float>{0.5f});
    EXPECT_EQ(plain, 1);
}

TEST(RelaysTest, RelaysWithoutListenersDoNothing) {
    engine::testing::TestWorld world;
    auto* detector = world.MakeWith<AnimEventTriggerDetector>("animated");
    // No listener has been added, so raising the event has to cope with an empty list.
    detector->OnAnimEvent("x");
    auto* haptics = world.MakeWith<Utilities::VibrationTriggerWithEvent>("haptics");
    auto& registry = engine::ComponentRegistry::Get();
    // The enumeration value is passed as a plain int, the argument form used for both the haptics
    // and the sound call.
    EXPECT_TRUE(
        registry.Invoke(haptics, "TriggerVibration", static_cast<int>(HapticKind::Success)));
    EXPECT_TRUE(registry.Invoke(haptics, "TriggerTransientHapticUp", 0.4f));
    auto* sound = world.MakeWith<Utilities::TriggerSoundWithAnimatorEvent>("sound");
    EXPECT_TRUE(registry.Invoke(sound, "TriggerSound", static_cast<int>(SoundTypes::PopIt)));
    // An empty log is the real check here: a relay with nothing attached must stay silent, not
    // just survive.
    EXPECT_TRUE(world.log().Lines().empty());
}

}  // namespace
