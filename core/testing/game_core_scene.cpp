/*
 * Assembles the main scene under an inactive root whose managers, on initialisation, write a name
 * into a shared trace and then run their real base code. The constructor builds the whole tree,
 * Start switches the root on, and the trace then shows the order in which start-up reached each
 * manager. NextLevel and PressRestart drive the running game afterwards by raising the interface's
 * events. The managers and the panel's callback keep pointers into the GameCoreScene object, so it
 * has to stay at one address while its objects live.
 */
#include "core/testing/game_core_scene.h"

#include "core/feedback/sound_manager.h"
#include "core/game/assets_manager.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/rate_us_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "core/ui/testing/recording_screens.h"
#include "core/ui/testing/ui_test_kit.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace core::testing {

using GameMechBehaviours::Level::LevelData;

namespace {

// Each manager of the scene, writing its name into the trace as it is initialised.
template <typename Base>
class Traced : public Base {
public:
    // Has to be set before Initialize, whose overrides use it straight away; Child does this right
    // after adding the component.
    StartupTrace* trace = nullptr;
    const char* name = "";
};

class TracedRewardedObjects : public Traced<Managers::RewardedObjectManager> {
public:
    // The name goes in before the base runs, so anything the base initialises in turn is listed
    // after it. The other traced managers keep the same order.
    void Initialize() override {
        trace->Add(name);
        RewardedObjectManager::Initialize();
    }
};
class TracedGameData : public Traced<Managers::GameDataManager> {
public:
    // While this is null, no AssetsManager line is written.
    Managers::AssetsManager* assets = nullptr;
    void Initialize() override {
        // The game manager sets the assets manager's instance directly, between these two.
        if (assets && Managers::AssetsManager::Instance() == assets) trace->Add("AssetsManager");
        trace->Add(name);
        GameDataManager::Initialize();
    }
};
// Derives from the fake host directly instead of from Traced, so it has its own trace pointer and
// writes a fixed name.
class TracedHost : public FakeMiniGameHost {
public:
    StartupTrace* trace = nullptr;
    void Initialize(const MiniGamesPrefabList& list) override {
        trace->Add("MiniGameSystemManager");
        FakeMiniGameHost::Initialize(list);
    }
};
class TracedMicroGames : public Traced<Managers::MicroGameSystemManager> {
public:
    void Initialize(const MicroGamesPrefabList& list) override {
        trace->Add(name);
        MicroGameSystemManager::Initialize(list);
    }
};
class TracedKeys : public Traced<Managers::RewardedKeysManager> {
public:
    void Initialize() override {
        trace->Add(name);
        RewardedKeysManager::Initialize();
    }
};
class TracedTutorial : public Traced<Managers::TutorialManager> {
public:
    void Initialize() override {
        trace->Add(name);
        TutorialManager::Initialize();
    }
};
class TracedLevels : public Traced<Managers::LevelManager> {
public:
    void Initialize(const LevelDataList& list) override {
        trace->Add(name);
        LevelManager::Initialize(list);
    }
};
class TracedRateUs : public Traced<Managers::RateUsManager> {
public:
    void Initialize() override {
        trace->Add(name);
        RateUsManager::Initialize();
    }
};
class TracedSound : public Traced<SoundManager> {
public:
    void Initialize(const SoundManagerSoundsList& list) override {
        trace->Add(name);
        SoundManager::Initialize(list);
    }
};

// Adds a T on a new object under parent and connects it to the trace. A traced manager keeps the
// name pointer without copying the text, so pass string literals or text that lives as long as the
// component.
template <typename T>
T* Child(engine::GameObject* parent, const char* name, StartupTrace* trace) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    auto* c = go->AddComponent<T>();
    c->trace = trace;
    // TracedHost declares no name of its own, so the assignment is compiled only for types that
    // have such a member.
    if constexpr (requires { c->name; }) c->name = name;
    return c;
}

}  // namespace

// Takes a copy of the parameters and reads the saved score and level at once, so later changes to
// the save leave earlier openings as they were.
void RecordingLevelEndPopup::OnBeforeOpen(const std::any& parameters) {
    openings.push_back({parameters, Managers::GameDataManager::Score(),
                        Managers::GameDataManager::CurrentLevel()});
}

// Splits each code's number into hundreds for the position and the remainder for the variant: 203
// gives position 2, variant 3 and kind 1. Input order and duplicates are kept, and an empty list
// gives no records.
std::vector<LevelData> GameCoreScene::RecordsFor(const std::vector<LevelIDs>& codes) {
    std::vector<LevelData> records;
    for (LevelIDs id : codes) {
        int value = static_cast<int>(id);
        // Numbers below 100 have no hundreds part and count as position 1, so 5 gives kind 0 and
        // variant 5.
        int position = value < 100 ? 1 : value / 100;
        int variant = value < 100 ? value : value % 100;
        // Positions start at 1 and kinds at 0, hence the subtraction. Kinds repeat after 28
        // positions, so position 29 is kind 0 again.
        auto kind = static_cast<MiniGameTypes>((position - 1) % 28);
        records.push_back(LevelData::Make(id, kind, variant, ToString(id)));
    }
    return records;
}

// Names that do not parse to a level code are skipped, so the result can be shorter than the
// built-in order.
std::vector<LevelData> GameCoreScene::BuiltInRecords() {
    std::vector<LevelIDs> codes;
    for (auto& name : GameConfig::LocalLevelOrderArray())
        if (auto id = ParseLevelIDs(name)) codes.push_back(*id);
    return RecordsFor(codes);
}

GameCoreScene::GameCoreScene(std::vector<LevelData> records) {
    // Built inactive, so the game manager is created (and starts up) once everything is there.
    root_ = engine::GameObject::Create("GameManager");
    root_->SetActive(false);

    rewardedObjects = Child<TracedRewardedObjects>(root_, "RewardedObjectManager", &trace);
    auto* assets = engine::GameObject::Create("AssetsManager", root_->transform())
                       ->AddComponent<Managers::AssetsManager>();
    auto* data = Child<TracedGameData>(root_, "GameDataManager", &trace);
    // The assets manager is a plain component with no trace of its own, so the game data manager,
    // which runs after it, reports it.
    data->assets = assets;
    gameData = data;

    auto* uiObject = engine::GameObject::Create("UIManager", root_->transform());
    ui = uiObject->AddComponent<Managers::UIManager>();
    auto* panelObject = engine::GameObject::Create("GamePanel", uiObject->transform());
    panelObject->SetActive(false);
    // UIManager is added untraced, so its line comes from the panel's before-open hook. That hook
    // writes a line each time it runs, so reopening the panel adds another UIManager entry.
    panelObject->AddComponent<RecordingPanel>()->Setup(PanelTypes::GamePanel,
                                                       [this] { trace.Add("UIManager"); });
    auto* popupObject = engine::GameObject::Create("LevelEndPopup", uiObject->transform());
    popupObject->SetActive(false);
    // Needs no Setup call, since its constructor already sets the popup type.
    levelEndPopup = popupObject->AddComponent<RecordingLevelEndPopup>();
    // The tutorial manager opens the hand's overlay for the whole run.
    for (auto type : {OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI,
                      OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI,
                      OverlayTypes::TutorialHandOverlayUI}) {
        // Each overlay is named after its type and switched off before its component is added,
        // because screens are expected to start hidden.
        auto* overlayObject = engine::GameObject::Create(ToString(type), uiObject->transform());
        overlayObject->SetActive(false);
        overlayObject->AddComponent<RecordingOverlay>()->Setup(type);
    }

    // A key collected or a chest room ends with the particle transition.
    auto* transitionObject = engine::GameObject::Create(
        ToString(TransitionParticleTypes::PrimarySetParticles), uiObject->transform());
    transitionObject->SetActive(false);
    transitionObject->AddComponent<UI::Testing::RecordingTransition>()->Setup(
        nullptr, "PrimarySetParticles", TransitionParticleTypes::PrimarySetParticles);

    // The interface manager sets up the floating-item overlays over their own camera.
    auto* overlayCamera = engine::GameObject::Create("OverlayCamera", uiObject->transform())
                              ->AddComponent<engine::Camera>();
    auto* floatingParent =
        engine::GameObject::Create("Floating3DItemOverlayUIsHandlerParent", uiObject->transform());
    auto* handler = floatingParent->AddComponent<UI::Overlays::Floating3DItemOverlayUIsHandler>();
    // The first list maps field names to keys and the second maps those keys to objects, so a key
    // has to be spelled the same in both.
    UI::Testing::Author(handler, {{"_camera", "camera"}, {"_overlaysParent", "parent"}},
                        {{"camera", overlayCamera}, {"parent", floatingParent}});
    UI::Testing::Author(ui, {{"_floating3DItemOverlayUIsHandler", "handler"}},
                        {{"handler", handler}});

    host = Child<TracedHost>(root_, "MiniGameSystemManager", &trace);
    Child<TracedMicroGames>(root_, "MicroGameSystemManager", &trace);
    Child<TracedKeys>(root_, "RewardedKeysManager", &trace);
    Child<TracedTutorial>(root_, "TutorialManager", &trace);
    levelManager = Child<TracedLevels>(root_, "LevelManager", &trace);
    Child<TracedRateUs>(root_, "RateUsManager", &trace);
    Child<TracedSound>(root_, "SoundManager", &trace);

    // Goes on the root itself, while the other managers sit on child objects.
    gameManager = root_->AddComponent<GameManager>();
    // The level list has to be filled before Start, because start-up runs inside that call.
    gameManager->LevelManagerLevelList.Levels = std::move(records);
}

// Changes to the managers or the level list that start-up should see have to be made before this
// call.
void GameCoreScene::Start() {
    root_->SetActive(true);
}

// Raises the popup's static event directly, without checking that the popup is open. Whatever is
// subscribed at that moment reacts.
void GameCoreScene::NextLevel() {
    UI::Popups::LevelEndPopupUI::NextLevelClicked.Raise();
}

// Works like NextLevel, through the panel's static event, so it has no effect before something has
// subscribed.
void GameCoreScene::PressRestart() {
    UI::Panels::GamePanelUI::RestartLevelClicked.Raise();
}

}  // namespace core::testing
