#pragma once
// The root of the main scene. When it is created it sets the frame rate and touch mode, parses
// the level order, wires itself to the level events and initialises its eleven managers in a
// fixed order; afterwards it serves the rest of the game as static accessors to them.
#include "core/feedback/sound_manager_sounds_list.h"
#include "core/levels/level_data_list.h"
#include "core/levels/micro_games_prefab_list.h"
#include "core/levels/mini_game_result.h"
#include "core/levels/mini_games_prefab_list.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Managers {
class AssetsManager;
class GameDataManager;
class LevelManager;
class UIManager;
class MiniGameSystemManager;
class MicroGameSystemManager;
class RewardedKeysManager;
class RateUsManager;
class TutorialManager;
class RewardedObjectManager;
}  // namespace Managers
class SoundManager;

class GameManager : public engine::Script {
    ENGINE_COMPONENT(GameManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static constexpr int kTargetFrameRate = 60;

    // True from the moment the level order is parsed: minigames read it to tell whether they
    // run inside the full game.
    static bool Initialized();

    // Valid once start-up has run.
    static Managers::UIManager* UIManager();
    static Managers::LevelManager* LevelManager();
    static Managers::GameDataManager* GameDataManager();
    static Managers::AssetsManager* AssetsManager();
    static Managers::MiniGameSystemManager* MiniGameSystemManager();
    static Managers::MicroGameSystemManager* MicroGameSystemManager();
    static Managers::TutorialManager* TutorialManager();
    static Managers::RewardedKeysManager* RewardedKeysManager();
    static Managers::RewardedObjectManager* RewardedObjectManager();
    static ::SoundManager* SoundManager();

    void Awake() override;
    void Reflect(engine::Fields& f) override;

    void InitializeManagers();
    void RegisterToGamePlayEventsBeforeInitialization();
    void OnFetchingCompleted(bool obj);
    void OnLevelSessionStarted();
    void OnFrontMicroGameStarted();
    void OnFrontMicroGameFinished();
    void OnEndMicroGameStarted();
    void OnEndMicroGameFinished();
    void OnLevelSessionCompleted(const Managers::MiniGameResult& result);
    void OnNextLevelClicked();

    // The authored content handed to the managers.
    ::MiniGamesPrefabList MiniGamesPrefabList;
    ::MicroGamesPrefabList MicroGamesPrefabList;
    ::LevelDataList LevelManagerLevelList;
    ::SoundManagerSoundsList SoundManagerSoundsList;

private:
    engine::Ref<Managers::AssetsManager> _assetsManager;
    engine::Ref<Managers::GameDataManager> _gameDataManager;
    engine::Ref<Managers::LevelManager> _levelManager;
    engine::Ref<Managers::UIManager> _uIManager;
    engine::Ref<Managers::MiniGameSystemManager> _miniGameSystemManager;
    engine::Ref<Managers::MicroGameSystemManager> _microGameSystemManager;
    engine::Ref<Managers::RewardedKeysManager> _rewardedKeysManager;
    engine::Ref<Managers::RateUsManager> _rateUsManager;
    engine::Ref<Managers::TutorialManager> _tutorialManager;
    engine::Ref<Managers::RewardedObjectManager> _rewardedObjectManager;
    engine::Ref<::SoundManager> _soundManager;
};
