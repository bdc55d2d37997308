/*
 * Builds the meta game's objects from code and wires them through Author, which takes one map from
 * field names to keys and another from keys to objects. Each function creates its objects, adds
 * the components, fills the fields and returns plain pointers to the parts a test wants to reach.
 * The returned structs own nothing. The functions share no state beyond the scene or world passed
 * in, so none depends on another having run.
 */
#include "core/testing/meta_parts.h"

#include <string>

#include "core/game/chest_behaviour.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_behaviour.h"
#include "core/meta_services/key_slot_rect3d_overlay_ui_element.h"
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace core::testing {

using UI::Testing::Author;

engine::Text* AddFeedback(UI::Testing::GameScene& scene) {
    auto* feedbackObject = scene.UI("FeedBackOverlay", scene.overlays);
    auto* text = scene.UI("Text", feedbackObject)->AddComponent<engine::Text>();
    auto* feedback = feedbackObject->AddComponent<UI::Overlays::FeedbackUI>();
    // The type is authored by its enumerator's name, while the text component is reached through a
    // key in the second map.
    Author(feedback, {{"_type", "FeedBackOverlay"}, {"_feedbackText", "text"}}, {{"text", text}});
    return text;
}

// Creates the overlay under the scene's overlays but the bubble under the floating parent, so the
// authored field is what ties the two together.
KeyBubbleParts AddKeyBubble(UI::Testing::GameScene& scene, bool withAnimator) {
    KeyBubbleParts p;
    auto& tw = scene.tw;
    auto* overlayObject = scene.UI("Floating3DRewardedKeyOverlayUI", scene.overlays, false);
    p.overlay = overlayObject->AddComponent<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>();
    auto* elementObject = tw.Make("KeyBubble", scene.floatingParent);
    elementObject->SetActive(false);
    p.bubble = elementObject->AddComponent<UI::Overlays::Floating3DRewardedKeyBubbleUIElement>();
    p.collider = elementObject->AddComponent<engine::SphereCollider>();
    p.key = tw.Make("BubbleKey", elementObject);
    // Every key used in fields needs an entry here, so the two are extended together when the
    // animator is added.
    std::map<std::string, engine::Object*> refs{{"key", p.key}, {"collider", p.collider}};
    // One collider serves both the single field and the collider list.
    engine::Json fields{
        {"_keyObject", "key"}, {"_collider", "collider"}, {"_colliders", {"collider"}}};
    // Without an animator neither the field nor the reference is written, and p.animator stays
    // null.
    if (withAnimator) {
        p.animator = elementObject->AddComponent<engine::testing::RecordingAnimator>();
        refs["animator"] = p.animator;
        fields["_animator"] = "animator";
    }
    Author(p.overlay, {{"Floating3DItemOverlayUiElement", "bubble"}}, {{"bubble", p.bubble}});
    Author(p.bubble, fields, refs);
    return p;
}

// Builds the overlay under the floating parent, not among the canvas overlays. Entry i of slots
// and entry i of activeKeys belong to the same slot.
KeySlotParts AddKeySlots(UI::Testing::GameScene& scene) {
    using UI::Overlays::Rect3DOverlayUIElements::KeySlotRect3DOverlayUIElement;
    KeySlotParts p;
    auto& tw = scene.tw;
    auto* overlayObject = tw.Make("KeySlotsRect3DOverlayUI", scene.floatingParent);
    overlayObject->SetActive(false);
    p.overlay = overlayObject->AddComponent<UI::Overlays::KeySlotsRect3DOverlayUI>();
    std::map<std::string, engine::Object*> refs;
    engine::Json slotList = engine::Json::array();
    // The keys s0, s1 and s2 go into both refs and slotList, so the authored list keeps the order
    // of creation.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        auto* slotObject = tw.Make("Slot" + n, overlayObject);
        auto* slot = slotObject->AddComponent<KeySlotRect3DOverlayUIElement>();
        auto* activeKey = tw.Make("SlotKey" + n, slotObject);
        // Every slot starts with its key hidden, as does the moving key below.
        activeKey->SetActive(false);
        // Each slot is authored with a map of its own, so the key name can be reused without
        // clashing.
        Author(slot, {{"_activeKey", "key"}}, {{"key", activeKey}});
        // Placed after the overlay's own placing, which the fixture's rect would move.
        slotObject->transform()->set_position({-1.f + static_cast<float>(i), 4.f, 10.f});
        p.slots.push_back(slot);
        p.activeKeys.push_back(activeKey);
        refs["s" + n] = slot;
        slotList.push_back("s" + n);
    }
    auto* moving = tw.Make("MovingKey", overlayObject);
    moving->SetActive(false);
    // The overlay's field is given the transform, not the game object.
    p.movingKey = moving->transform();
    refs["moving"] = p.movingKey;
    Author(p.overlay, {{"_keySlots", slotList}, {"_movingKey", "moving"}}, refs);
    return p;
}

// Switches the room off before adding any component, and collects the chests, places and keys
// first so that a single Author call at the end can wire them all. The room is still inactive on
// return, so the caller switches it on.
ChestRoomParts AddChestRoom(
    engine::testing::TestWorld& tw, engine::GameObject* parent, int chestCount, int placeCount,
    const std::function<std::vector<BaseChestBehaviour*>(engine::GameObject* room)>& extraChests) {
    ChestRoomParts p;
    auto* object = tw.Make("ChestRoom", parent);
    object->SetActive(false);
    p.room = object->AddComponent<ChestOpeningMetaMiniGameManager>();
    // One map serves all the lists, so each kind has its own prefix: c for normal chests, x for
    // extra ones, p for places and k for keys.
    std::map<std::string, engine::Object*> refs;
    engine::Json chests = engine::Json::array(), places = engine::Json::array(),
                 keys = engine::Json::array();
    for (int i = 0; i < chestCount; ++i) {
        const std::string n = std::to_string(i);
        auto* chestObject = tw.Make("Chest" + n, object);
        auto* chest = chestObject->AddComponent<ChestBehaviour>();
        auto* animator = chestObject->AddComponent<engine::testing::RecordingAnimator>();
        auto* relay = chestObject->AddComponent<Utilities::AnimEventTriggerDetector>();
        // Three chests give primary money on 0 and 2 and not on 1.
        Author(chest,
               {{"_animator", "a"},
                {"_animEventTriggerDetector", "r"},
                {"_isPrimaryScore", i % 2 == 0}},
               {{"a", animator}, {"r", relay}});
        // Normal chests go into both lists; extra ones go only into allChests, since they may be
        // of another type.
        p.chests.push_back(chest);
        p.allChests.push_back(chest);
        refs["c" + n] = chest;
        chests.push_back("c" + n);
    }
    // An empty function is skipped. Otherwise it runs once, after the normal chests exist, and
    // gets the inactive room to build under.
    if (extraChests)
        for (BaseChestBehaviour* extra : extraChests(object)) {
            // Numbered by the count so far, so with four normal chests the first extra one is x4.
            const std::string name = "x" + std::to_string(p.allChests.size());
            p.allChests.push_back(extra);
            refs[name] = extra;
            chests.push_back(name);
        }
    // The number of places is independent of the number of chests. They stand two units apart
    // along x, so three places sit at 0, 2 and 4.
    for (int i = 0; i < placeCount; ++i) {
        const std::string n = std::to_string(i);
        auto* place = tw.Make("Place" + n, object)->transform();
        place->set_position({static_cast<float>(i) * 2.f, 0.f, 5.f});
        p.places.push_back(place);
        refs["p" + n] = place;
        places.push_back("p" + n);
    }
    // There are three keys whatever the other counts are, and keys and keyAnimators share their
    // index.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        auto* keyObject = tw.Make("Key" + n, object);
        auto* key = keyObject->AddComponent<KeyBehaviour>();
        auto* animator = keyObject->AddComponent<engine::testing::RecordingAnimator>();
        Author(key, {{"_animator", "a"}}, {{"a", animator}});
        p.keys.push_back(key);
        p.keyAnimators.push_back(animator);
        refs["k" + n] = key;
        keys.push_back("k" + n);
    }
    p.watch = tw.MakeWith<engine::Button>("WatchRewardedButton", object);
    p.noThanks = tw.MakeWith<engine::Button>("NoThanksButton", object);
    refs["watch"] = p.watch;
    refs["noThanks"] = p.noThanks;
    // Comes last because the arrays and refs have to be complete when the fields are filled.
    Author(p.room,
           {{"_chests", chests},
            {"_chestParents", places},
            {"_keyBehaviours", keys},
            {"_watchRewardedButton", "watch"},
            {"_noThanksButton", "noThanks"},
            {"_useFog", true}},
           refs);
    return p;
}

}  // namespace core::testing
