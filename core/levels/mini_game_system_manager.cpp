#include "core/levels/mini_game_system_manager.h"

#include "core/levels/level_manager.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "services/boot/game_type_registry.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(MiniGameSystemManager);

engine::Event<MiniGameTypes> MiniGameSystemManager::FrontMicroGameStarted;
engine::Event<MiniGameTypes> MiniGameSystemManager::FrontMicroGameFinished;
engine::Event<MiniGameTypes> MiniGameSystemManager::EndMicroGameStarted;
engine::Event<MiniGameTypes> MiniGameSystemManager::EndMicroGameFinished;
engine::Event<MiniGameTypes> MiniGameSystemManager::MiniGameStarted;
engine::Event<MiniGameTypes, const std::any&> MiniGameSystemManager::MiniGameFinished;
engine::Event<> MiniGameSystemManager::MiniGameStartedWithHideRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameFinishedWithHideRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameRestartedWithoutOwnRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameRestartedWithHasOwnRestartOption;
engine::Event<int, const FeedbackList&> MiniGameSystemManager::MiniGameScored;
engine::Event<int, const FeedbackList&> MiniGameSystemManager::MiniGameSecondaryScored;
engine::Event<engine::Vector3, engine::Quaternion>
    MiniGameSystemManager::MiniGameInGameKeyCollected;

namespace {
engine::Ref<MiniGameSystemManager>& Instance_() {
    static engine::Ref<MiniGameSystemManager> instance;
    return instance;
}

ENGINE_STATIC_RESET([] {
    using M = MiniGameSystemManager;
    Instance_().reset();
    M::FrontMicroGameStarted.Clear();
    M::FrontMicroGameFinished.Clear();
    M::EndMicroGameStarted.Clear();
    M::EndMicroGameFinished.Clear();
    M::MiniGameStarted.Clear();
    M::MiniGameFinished.Clear();
    M::MiniGameStartedWithHideRestartOption.Clear();
    M::MiniGameFinishedWithHideRestartOption.Clear();
    M::MiniGameRestartedWithoutOwnRestartOption.Clear();
    M::MiniGameRestartedWithHasOwnRestartOption.Clear();
    M::MiniGameScored.Clear();
    M::MiniGameSecondaryScored.Clear();
    M::MiniGameInGameKeyCollected.Clear();
});

// The services follow the minigame start by name, with the kind as its one argument.
[[maybe_unused]] const bool registeredForServices = [] {
    GameTypeRegistry::RegisterStaticEvent(
        "Managers.MiniGameSystemManager", "MiniGameStarted",
        GameTypeRegistry::StaticEvent{
            [](GameTypeRegistry::Handler handler) {
                return MiniGameSystemManager::MiniGameStarted.Add([handler](MiniGameTypes type) {
                    handler({GameTypeRegistry::EnumValue{static_cast<int>(type), ToString(type)}});
                });
            },
            [](engine::EventToken token) {
                return MiniGameSystemManager::MiniGameStarted.Remove(token);
            }});
    return true;
}();
}  // namespace

MiniGameSystemManager* MiniGameSystemManager::Instance() {
    return Instance_().get();
}

void MiniGameSystemManager::Initialize(const MiniGamesPrefabList& list) {
    Instance_() = this;
    _miniGamePrefabs = list.MiniGamePrefabs;
    LevelManager::LevelDataLoaded.Add(this, &MiniGameSystemManager::OnLevelDataLoaded);
    LevelManager::LevelRestarted.Add(this, &MiniGameSystemManager::OnLevelRestarted);
    LevelManager::LevelSessionStarted.Add(this, &MiniGameSystemManager::OnLevelSessionStarted);
}

void MiniGameSystemManager::OnLevelDataLoaded(bool restarted) {
    auto* session = LevelManager::Session();
    if (!session) return;
    StartMiniGame(session->MiniGameType(), session->MiniGameLevelIndex(), restarted);
}

void MiniGameSystemManager::StartMiniGame(MiniGameTypes, int, bool) {}

void MiniGameSystemManager::OnLevelRestarted() {}

void MiniGameSystemManager::OnLevelSessionStarted() {}

void MiniGameSystemManager::StartPlayClock() {
    _gamePlayTime = 0.f;
    _gamePlaySentOnThisGameplay = false;
    _gamePlayStartTime = engine::Time::time();
}

void MiniGameSystemManager::TakePlayTime() {
    if (_gamePlaySentOnThisGameplay) return;
    _gamePlaySentOnThisGameplay = true;
    _gamePlayTime = engine::Time::time() - _gamePlayStartTime;
}

float MiniGameSystemManager::GetGameplayTime(bool reset, bool stopNow) {
    if (stopNow) TakePlayTime();
    if (reset) _gamePlaySentOnThisGameplay = true;
    return _gamePlayTime;
}

}  // namespace Managers
