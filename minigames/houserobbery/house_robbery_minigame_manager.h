/*
 * Declares the component that runs one round: it holds the current level, counts the steals and
 * leads the round from the first room to the second and on to the win. Collectibles and camera
 * report back through the On... handlers. The level's objects form one list split at Half(), and a
 * HUD picture belongs to the object with the same index, so the order of both lists matters.
 */
#pragma once
// HouseRobbery: tap the things to steal in one room, then, once half are taken, in the next;
// decoys and the scenery answer a wrong tap with a failure haptic and a shake. The last steal
// animation wins; there is no way to lose.
#include <memory>
#include <string>
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/tween_wrapper.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

// Forward declarations are enough here, since these types appear only behind Ref and pointers.
class HouseRobberyCamera;
class HouseRobberyCollectible;
class HouseRobberyLevelData;

class HouseRobberyMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(HouseRobberyMinigameManager)
public:
    static constexpr float kHudDelay = 1.f;
    static constexpr float kSwapDelay = 0.1f;
    // A wrong tap is answered by the haptic at once, while the shake of the objects waits this
    // long.
    static constexpr float kShakeDelay = 0.05f;
    // Counted from the end of the last steal animation, not from the tap.
    static constexpr float kWinFinishDelay = 1.f;

    // The type set here is HideTheEvidence, not a value named after this class.
    HouseRobberyMinigameManager() { _gameType = MiniGameTypes::HideTheEvidence; }

    engine::Event<> GameFinished;

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    HouseRobberyLevelData* CurrentLevel() const;
    // Kept apart from the level's own collectibles, so the win does not wait for them.
    const std::vector<engine::Ref<HouseRobberyCollectible>>& Decoys() const {
        return _otherCollectibles;
    }
    // May be shorter than the level's list of collectibles; objects past its end then have no
    // picture.
    const std::vector<engine::Ref<engine::Image>>& Images() const { return _images; }
    int collectedCount() const { return _collectedCount; }
    // Turns true before the finish is announced, which follows kWinFinishDelay later.
    bool finished() const { return _finished; }

    void OnCameraSet();
    void ShakeCollectibles();
    void OnCollected(HouseRobberyCollectible* collectible, int reward, int weight);
    void OnFalseCollected(HouseRobberyCollectible* collectible);
    void OnAnimFinished(HouseRobberyCollectible* collectible);
    // Room two stays closed to taps until the camera's "CameraNewRoom" event arrives.
    void OnCameraAnimEventOccured(const std::string& text);

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    // Half() divides this as an integer: 4 objects give 2, 3 give 1, and 1 gives 0, which leaves
    // the first room empty.
    int Count() const;
    // The first index of the second room.
    int Half() const { return Count() / 2; }
    HouseRobberyCollectible* At(int i) const;
    void StartRoom(int from, int to);
    void SetImages(int from, int to, bool active);
    void Trigger(const engine::Ref<engine::Animator>& animator, const char* name);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<HouseRobberyLevelData> _currentLevel;
    engine::Ref<HouseRobberyCamera> _houseRobberyCamera;
    engine::Ref<engine::Animator> _doorAnimator;
    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<engine::Animator> _tutorialAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cameraAnimEventTriggerDetector;
    std::vector<engine::Ref<engine::Image>> _images;
    engine::Ref<engine::GameObject> _otherCollectiblesParent;
    std::vector<engine::Ref<HouseRobberyCollectible>> _otherCollectibles;
    std::shared_ptr<Utilities::TweenWrapper> _delayedCall;
    bool _finished = false;
    int _collectedCount = 0;
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
