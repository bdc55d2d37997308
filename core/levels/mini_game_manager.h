#pragma once
// The base of every minigame. The host builds one per level from the kind's template and calls
// ActivateMiniGame; from there the base runs the level's common course: an optional front
// micro-game, the play phase, the finish after its delay, an optional end micro-game, the key
// check and Finished. A lost level opens the second-chance (or skip) popup, whose ad result the
// base turns into a restart or a finish. A concrete minigame supplies its camera, canvas, three
// flags and the four activation hooks, plays its rules and calls FinishMiniGame or
// OpenRewardedPopup.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/levels/hideable_lists.h"
#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "services/ads/ad_result.h"
#include "services/analytics/analytic_parameters.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MiniGames {

class MicroGameManager;

// The extra analytics parameters of a finish; none is allowed.
using FinishParameters = std::optional<AnalyticParameters>;

class MiniGameManager : public engine::Script,
                        public Interfaces::LightAndShadowSettingsOverridable {
    ENGINE_COMPONENT(MiniGameManager)
public:
    static constexpr float kRewardedResultFinishDelay = 0.01f;

    engine::Event<> Started;
    engine::Event<> OnBeginningFinished;
    engine::Event<> FrontMicroGameStarted;
    engine::Event<> FrontMicroGameFinished;
    engine::Event<> EndMicroGameStarted;
    engine::Event<> EndMicroGameFinished;
    engine::Event<> RewardedPopupOpening;
    engine::Event<int, const FeedbackList&> Scored;
    engine::Event<int, const FeedbackList&> SecondaryScored;
    // (screen position, rotation)
    engine::Event<engine::Vector3, engine::Quaternion> InGameKeyCollected;
    engine::Event<bool, const FinishParameters&> Finished;
    engine::Event<> RestartedInternally;

    MiniGameTypes GameType() const { return _gameType; }
    const std::vector<engine::Ref<engine::Sprite>>& RewardedObjectSprites() const {
        return RewardedObjectSpritesHideable.Object;
    }
    const std::vector<engine::Ref<engine::GameObject>>& RewardedGameObjects() const {
        return RewardedGameObjectsHideable.Object;
    }

    virtual engine::Camera* MiniGameCamera() const = 0;
    virtual engine::Canvas* MiniGameCanvas() const = 0;
    virtual bool HideRestartButton() const = 0;
    virtual bool HasOwnKeyCollectionImplementation() const = 0;
    virtual bool HasOwnRestartSystem() const = 0;

    // The host's calls.
    void ActivateMiniGame(int miniGameLevelIndex, bool restarted);
    void DeActivateMiniGame();

    // The concrete minigame's calls (some only from authored events).
    void FinishMiniGame(bool isSuccessful, float endWitDelay,
                        const FinishParameters& parameters = std::nullopt);
    virtual void OpenRewardedPopup();
    virtual void OpenRewardedPopup(int parameter);
    void GainScore(int scoreAmount, const FeedbackList& feedbackList);
    void GainSecondaryScore(int scoreAmount, const FeedbackList& feedbackList);
    virtual void GainGameEndScore();
    void CollectKey(engine::Transform* keyTransform);
    void RestartMiniGame();
    // Starts play at once, without a front micro-game.
    void StartMiniGame();

    // The second-chance popup's buttons and the ad's result.
    virtual void OnRewardedAdWatched(const std::string& unitid, const std::string& from,
                                     AdResult result);
    virtual void OnNoThanksPressed();
    virtual void OnRewardedPressed();

    bool IsFinished() const { return _isFinished; }
    bool IsFinishedSuccessfully() const { return _isFinishedSuccessfully; }
    // Won, or a win asked for whose delay is still running: what play-time messages go away on.
    bool IsWinning() const;
    bool HasFailScreen() const { return _hasFailScreen; }
    bool UseSkipFailScreen() const { return _useSkipFailScreen; }
    // The finish waiting for its delay, or null.
    const Utilities::TweenWrapper* DelayedFinish() const { return _delayedFinishTween.get(); }
    MicroGameManager* CurrentMicroGame() const;

    // Read by the micro-games and the toolset.
    int ObjectPrizeForSashimiWithMoney = 0;
    bool RewardedObjectsShowIs2D = false;
    bool RewardedObjectsShowIs3D = false;
    HideableSpriteList RewardedObjectSpritesHideable;
    HideableGameObjectList RewardedGameObjectsHideable;

    static void RegisterOperations(engine::Operations<MiniGameManager>& ops);
    void Reflect(engine::Fields& f) override;
    // Lets go of the class-wide events it may still hold, however it goes.
    ~MiniGameManager() override;

protected:
    virtual void OnJustBeforeMiniGameActivated(int minigameLevelIndex) = 0;
    virtual void OnJustAfterMiniGameActivated() = 0;
    virtual void OnJustBeforeMiniGameDeActivated() = 0;
    virtual void OnJustAfterMiniGameDeActivated() = 0;
    // Shows the selected rewarded item variant; the base shows nothing.
    virtual void HandleRewardedObject(bool rewardedWatched);

    bool _hasRewardedObjects = false;
    bool _hasFailScreen = false;
    MiniGameTypes _gameType = MiniGameTypes::NotTheFather;
    int _endGameScore = 0;

private:
    void StartPlayingMiniGame(bool rewardedWatched);
    void FinishBody(bool isSuccessful, const FinishParameters& parameters);
    void _OpenRewardedPopup(int parameter);
    // Asks the micro-game host for the level's front or end micro-game; null when none opens.
    MicroGameManager* OpenMicroGame(bool front, bool restarted);
    void RaiseFinishedAfterKeyCheck(bool isSuccessful, FinishParameters parameters);
    void SubscribeFailScreen();
    void UnsubscribeFailScreen();
    void UnsubscribeMicroGame();

    void OnFrontMicroGameStarted();
    void OnFrontMicroGameClosed(bool rewardedWatched);
    void OnEndMicroGameStarted();
    void OnEndMicroGameClosed(bool rewardedWatched);

    FinishParameters _finishParams;
    bool _isFinished = false;
    bool _isFinishedSuccessfully = false;
    engine::Ref<MicroGameManager> _microGameManager;
    bool _useSkipFailScreen = false;
    std::shared_ptr<Utilities::TweenWrapper> _delayedFinishTween;
    bool _gameEndScoreGained = false;
    bool _failScreenSubscribed = false;
    // What the finish waiting for its delay will report.
    bool _winRequested = false;
};

}  // namespace GameMechBehaviours::MiniGames
