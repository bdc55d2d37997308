/*
 * Finds the game's managers below one scene object, starts them one after another and then routes
 * level events to the UI and the level manager. Awake publishes the object first, so the static
 * accessors already answer while the managers start. The event handlers are added before the first
 * manager starts, which puts them ahead of listeners the managers add themselves. During play a
 * finished front micro game opens the money overlays, the end micro game closes them, a completed
 * session opens the end popup, and leaving either popup loads the next level.
 */
#include "core/game/game_manager.h"

#include "core/feedback/sound_manager.h"
#include "core/game/assets_manager.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/rate_us_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "core/ui/popups/x3_collect_popup_ui.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "services/remoteconfig/rc_manager.h"

using namespace Managers;

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {
struct ClassState {
    engine::Ref<GameManager> _instance;
    bool Initialized = false;
};
ClassState& S() {
    static ClassState s;
    return s;
}
// Drops the instance and the flag together, so a fresh run starts with Initialized false and null
// accessors.
ENGINE_STATIC_RESET([] { S() = ClassState{}; });

// Null once the game manager is gone (or before it exists): stand-alone minigames and screens
// ask for managers too.
GameManager* I() {
    return S()._instance.get();
}
}  // namespace

// Stays true even if a missing manager cut start-up short, so true does not promise that every
// manager has been initialised.
bool GameManager::Initialized() {
    return S().Initialized;
}

// Null without a game manager, and also when its lookup found nothing. During start-up the pointer
// can already be set while that manager's Initialize has not run yet, because the lookups all come
// first. The accessors below follow the same pattern.
Managers::UIManager* GameManager::UIManager() {
    auto* g = I();
    return g ? g->_uIManager.get() : nullptr;
}
Managers::LevelManager* GameManager::LevelManager() {
    auto* g = I();
    return g ? g->_levelManager.get() : nullptr;
}
Managers::GameDataManager* GameManager::GameDataManager() {
    auto* g = I();
    return g ? g->_gameDataManager.get() : nullptr;
}
Managers::AssetsManager* GameManager::AssetsManager() {
    auto* g = I();
    return g ? g->_assetsManager.get() : nullptr;
}
Managers::MiniGameSystemManager* GameManager::MiniGameSystemManager() {
    auto* g = I();
    return g ? g->_miniGameSystemManager.get() : nullptr;
}
Managers::MicroGameSystemManager* GameManager::MicroGameSystemManager() {
    auto* g = I();
    return g ? g->_microGameSystemManager.get() : nullptr;
}
Managers::TutorialManager* GameManager::TutorialManager() {
    auto* g = I();
    return g ? g->_tutorialManager.get() : nullptr;
}
Managers::RewardedKeysManager* GameManager::RewardedKeysManager() {
    auto* g = I();
    return g ? g->_rewardedKeysManager.get() : nullptr;
}
Managers::RewardedObjectManager* GameManager::RewardedObjectManager() {
    auto* g = I();
    return g ? g->_rewardedObjectManager.get() : nullptr;
}
::SoundManager* GameManager::SoundManager() {
    auto* g = I();
    return g ? g->_soundManager.get() : nullptr;
}

void GameManager::Reflect(engine::Fields& f) {
    f.Field("MiniGamesPrefabList", MiniGamesPrefabList);
    f.Field("MicroGamesPrefabList", MicroGamesPrefabList);
    f.Field("LevelManagerLevelList", LevelManagerLevelList);
    f.Field("SoundManagerSoundsList", SoundManagerSoundsList);
}

void GameManager::Awake() {
    S()._instance = this;
    engine::Time::set_targetFrameRate(kTargetFrameRate);
    engine::Input::set_multiTouchEnabled(true);
    InitializeManagers();
}

void GameManager::InitializeManagers() {
    RCManager::FetchingCompleted.Remove(this, &GameManager::OnFetchingCompleted);
    GameConfig::LevelOrderParse();
    S().Initialized = true;
    // Listeners run in the order they were added, so the end popup opens before saved progress
    // takes in the level's money: with 100 saved and 15 earned the popup still sees 100, and the
    // score is 115 afterwards. This also has to precede the level manager's Initialize, which
    // starts a level at once and would raise the first events with no handler here.
    RegisterToGamePlayEventsBeforeInitialization();

    // All lookups finish before the first Initialize, so a manager may reach another through the
    // accessors whatever their order below.
    _rewardedObjectManager = GetComponentInChildren<Managers::RewardedObjectManager>();
    _assetsManager = GetComponentInChildren<Managers::AssetsManager>();
    _gameDataManager = GetComponentInChildren<Managers::GameDataManager>();
    _uIManager = GetComponentInChildren<Managers::UIManager>();
    _miniGameSystemManager = GetComponentInChildren<Managers::MiniGameSystemManager>();
    _microGameSystemManager = GetComponentInChildren<Managers::MicroGameSystemManager>();
    _rewardedKeysManager = GetComponentInChildren<Managers::RewardedKeysManager>();
    _tutorialManager = GetComponentInChildren<Managers::TutorialManager>();
    _levelManager = GetComponentInChildren<Managers::LevelManager>();
    _rateUsManager = GetComponentInChildren<Managers::RateUsManager>();
    _soundManager = GetComponentInChildren<::SoundManager>();

    // A missing manager is an authoring error; start-up stops at the first one missing, with
    // its name, instead of failing somewhere later.
    auto present = [](const auto& ref, const char* name) {
        if (ref) return true;
        engine::Log::Error("GameManager: no {} under the game manager; start-up stops here", name);
        return false;
    };
    if (!present(_rewardedObjectManager, "RewardedObjectManager")) return;
    _rewardedObjectManager->Initialize();
    if (!present(_assetsManager, "AssetsManager")) return;
    // The assets manager gets no Initialize here; it is published as the instance before the
    // managers that follow are started.
    Managers::AssetsManager::SetInstance(_assetsManager.get());
    if (!present(_gameDataManager, "GameDataManager")) return;
    _gameDataManager->Initialize();
    if (!present(_uIManager, "UIManager")) return;
    _uIManager->Initialize();
    if (!present(_miniGameSystemManager, "MiniGameSystemManager")) return;
    _miniGameSystemManager->Initialize(MiniGamesPrefabList);
    if (!present(_microGameSystemManager, "MicroGameSystemManager")) return;
    _microGameSystemManager->Initialize(MicroGamesPrefabList);
    if (!present(_rewardedKeysManager, "RewardedKeysManager")) return;
    _rewardedKeysManager->Initialize();
    if (!present(_tutorialManager, "TutorialManager")) return;
    _tutorialManager->Initialize();
    if (!present(_levelManager, "LevelManager")) return;
    // Starts the saved level inside the call, so the managers above are ready when the first
    // session begins, while the rating and sound managers start after it. The rating manager is
    // still in time for that level's completion.
    _levelManager->Initialize(LevelManagerLevelList);
    if (!present(_rateUsManager, "RateUsManager")) return;
    _rateUsManager->Initialize();
    if (!present(_soundManager, "SoundManager")) return;
    _soundManager->Initialize(SoundManagerSoundsList);
}

void GameManager::RegisterToGamePlayEventsBeforeInitialization() {
    UI::Popups::LevelEndPopupUI::NextLevelClicked.Add(this, &GameManager::OnNextLevelClicked);
    // Leaving the x3 screen counts as a click on next level, so either route ends in the same
    // handler.
    UI::Popups::x3CollectPopupUI::ClosingX3Screen.Add(this, &GameManager::OnNextLevelClicked);
    Managers::LevelManager::LevelSessionCompleted.Add(this, &GameManager::OnLevelSessionCompleted);
    Managers::LevelManager::LevelSessionStarted.Add(this, &GameManager::OnLevelSessionStarted);
    Managers::LevelManager::FrontMicroGameStarted.Add(this, &GameManager::OnFrontMicroGameStarted);
    Managers::LevelManager::FrontMicroGameFinished.Add(this,
                                                       &GameManager::OnFrontMicroGameFinished);
    Managers::LevelManager::EndMicroGameStarted.Add(this, &GameManager::OnEndMicroGameStarted);
    Managers::LevelManager::EndMicroGameFinished.Add(this, &GameManager::OnEndMicroGameFinished);
}

void GameManager::OnFetchingCompleted(bool) {
    InitializeManagers();
}

void GameManager::OnLevelSessionStarted() {}

void GameManager::OnFrontMicroGameStarted() {}

void GameManager::OnFrontMicroGameFinished() {
    auto* session = Managers::LevelManager::Session();
    if (!session) return;
    // The two checks are independent: a level marked for both kinds of money opens both overlays,
    // and one marked for neither opens none.
    if (session->IsPrimaryMoneyBubbledLevel())
        _uIManager->OpenOverlay(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI);
    if (session->IsSecondaryMoneyBubbledLevel())
        _uIManager->OpenOverlay(OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI);
}

void GameManager::OnEndMicroGameStarted() {
    _uIManager->CloseOverlay(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI);
    _uIManager->CloseOverlay(OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI);
}

// The start handler has normally closed both already; closing them again does nothing.
void GameManager::OnEndMicroGameFinished() {
    _uIManager->CloseOverlay(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI);
    _uIManager->CloseOverlay(OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI);
}

// The popup gets the result wrapped in std::any and must cast it back to exactly MiniGameResult.
void GameManager::OnLevelSessionCompleted(const Managers::MiniGameResult& result) {
    _uIManager->ChangeToPopup(PopupTypes::LevelEndPopup, std::any(result), nullptr);
}

void GameManager::OnNextLevelClicked() {
    _levelManager->LoadNextLevel();
}
