#pragma once
// The meta game's screens built in code for tests, wired like the main scene's: the key bubble
// and its overlay, the three key slots with their moving key, and a chest room of normal chests,
// places and three keys. Animators are recording ones, so tests read the triggers set and fire
// the authored animation events themselves.
#include <functional>
#include <vector>

#include "core/ui/testing/game_scene.h"

class BaseChestBehaviour;
class ChestBehaviour;
class ChestOpeningMetaMiniGameManager;
class KeyBehaviour;
namespace engine {
class Button;
class Text;
class SphereCollider;
namespace testing {
class RecordingAnimator;
}
}  // namespace engine
namespace UI::Overlays {
class Floating3DRewardedKeyBubbleOverlayUI;
class Floating3DRewardedKeyBubbleUIElement;
class KeySlotsRect3DOverlayUI;
namespace Rect3DOverlayUIElements {
class KeySlotRect3DOverlayUIElement;
}
}  // namespace UI::Overlays

namespace core::testing {

// The feedback overlay with its text, under the scene's overlays; returns the text.
engine::Text* AddFeedback(UI::Testing::GameScene& scene);

struct KeyBubbleParts {
    UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI* overlay = nullptr;
    UI::Overlays::Floating3DRewardedKeyBubbleUIElement* bubble = nullptr;
    engine::SphereCollider* collider = nullptr;
    engine::GameObject* key = nullptr;
    // Null when built without one.
    engine::testing::RecordingAnimator* animator = nullptr;
};
KeyBubbleParts AddKeyBubble(UI::Testing::GameScene& scene, bool withAnimator = true);

struct KeySlotParts {
    UI::Overlays::KeySlotsRect3DOverlayUI* overlay = nullptr;
    std::vector<UI::Overlays::Rect3DOverlayUIElements::KeySlotRect3DOverlayUIElement*> slots;
    std::vector<engine::GameObject*> activeKeys;
    engine::Transform* movingKey = nullptr;
};
// Slot i sits at (-1 + i, 4, 10), on the overlay plane.
KeySlotParts AddKeySlots(UI::Testing::GameScene& scene);

struct ChestRoomParts {
    ChestOpeningMetaMiniGameManager* room = nullptr;
    std::vector<ChestBehaviour*> chests;
    // Every chest of the room's list, extra ones included, in list order.
    std::vector<BaseChestBehaviour*> allChests;
    std::vector<engine::Transform*> places;
    std::vector<KeyBehaviour*> keys;
    std::vector<engine::testing::RecordingAnimator*> keyAnimators;
    engine::Button* watch = nullptr;
    engine::Button* noThanks = nullptr;
};
// An inactive room under `parent` with `chestCount` normal chests (recording animators, primary
// money on the even ones), `placeCount` places and three keys; `extraChests` may add chests of
// other kinds under the room, appended to its list.
ChestRoomParts AddChestRoom(
    engine::testing::TestWorld& tw, engine::GameObject* parent, int chestCount, int placeCount,
    const std::function<std::vector<BaseChestBehaviour*>(engine::GameObject* room)>& extraChests =
        nullptr);

}  // namespace core::testing
