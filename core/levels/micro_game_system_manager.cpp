/*
 * Holds the micro-game templates, chooses the one due for the current level, and carries a copy of
 * it from creation to removal. Initialize comes first, as it builds the templates and fills in
 * missing level orders. InstantiateMicroGame then makes the copy and listens to it, and
 * StartMicroGame activates it. The copy's Started and Finished events are passed on as this
 * manager's own, and the copy is destroyed once the finish has been passed on.
 */
#include "core/levels/micro_game_system_manager.h"

#include "core/game/game_config.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"

namespace Managers {

using MicroDRS = MicroGameSystemManager::DefaultRenderSettings;

namespace {
ENGINE_STATIC_RESET([] { MicroDRS::Reset(); });
}  // namespace

// Fog is switched off after the override is applied, so it ends up off whatever the override did.
// The environment update comes last so that it works from the final settings.
void MicroGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(
    const GameMechBehaviours::Interfaces::ILightAndShadowSettingsOverridable* o) {
    if (!o) return;
    using engine::RenderSettings;
    MicroDRS::ApplyOverride(*o, MicroDRS::SameSun::GoesOff);
    RenderSettings::set_fog(false);
    engine::DynamicGI::UpdateEnvironment();
}

ENGINE_REGISTER_COMPONENT(MicroGameSystemManager);

namespace {
// A static inside a function is built on first use, so it is ready even if other static
// initializers ask for it early.
engine::Ref<MicroGameSystemManager>& Instance_() {
    static engine::Ref<MicroGameSystemManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

MicroGameSystemManager* MicroGameSystemManager::Instance() {
    return Instance_().get();
}

MicroGameSystemManager::MicroGameManager* MicroGameSystemManager::CurrentMicroGameManager() const {
    return _currentMicroGameManager.get();
}

// The manager initialized last becomes the one Instance returns.
void MicroGameSystemManager::Initialize(const MicroGamesPrefabList& list) {
    Instance_() = this;
    _microGamePrefabs = list.MicroGamePrefabs;
    _microGames.clear();
    if (!_microGamePrefabs.empty()) {
        // Built once under an inactive holder: never awake, only asked and copied.
        auto* holder = engine::GameObject::Create("MicroGameTemplates", transform());
        // The holder must be inactive before the first template is built under it, or the
        // templates would start out in an active hierarchy.
        holder->SetActive(false);
        _templatesHolder = holder;
        for (auto& ref : _microGamePrefabs) {
            engine::GameObject* go = engine::Content::Instantiate(ref, holder->transform(), true);
            if (!go) continue;
            if (auto* micro = go->GetComponentInChildren<MicroGameManager>(true))
                _microGames.emplace_back(micro);
            else
                engine::Log::Error("MicroGameSystemManager: the template {} has no micro-game",
                                   ref.path);
        }
    }
    // An empty order gets one entry of -1 per level, meaning no micro-game there. An order that
    // already has entries is kept as it is, even if it is shorter than the level list.
    const size_t levels = GameConfig::LevelOrder().size();
    if (GameConfig::FrontMicroGameOrder().empty())
        GameConfig::SetFrontMicroGameOrder(std::vector<int>(levels, -1));
    if (GameConfig::EndMicroGameOrder().empty())
        GameConfig::SetEndMicroGameOrder(std::vector<int>(levels, -1));
    DefaultRenderSettings::Capture();
}

// If this manager goes away while a copy is still alive, the copy's events must not keep handlers
// that point here.
void MicroGameSystemManager::OnDestroy() {
    if (auto* current = _currentMicroGameManager.get()) {
        current->Started.Remove(this, &MicroGameSystemManager::OnMicroGameStarted);
        current->Finished.Remove(this, &MicroGameSystemManager::OnMicroGameFinished);
    }
}

// The first template of the wanted kind wins, and references whose template is gone are skipped.
MicroGameSystemManager::MicroGameManager* MicroGameSystemManager::FindTemplate(
    MicroGameTypes type) const {
    for (auto& micro : _microGames)
        if (micro && micro->MicroGameType() == type) return micro.get();
    return nullptr;
}

// The question goes to the template itself, so no copy is made just to learn whether the offer may
// open. A kind without a template can't be opened.
bool MicroGameSystemManager::CheckMicroGameCanBeOpened(bool hasRewarded, MiniGameTypes miniType,
                                                       MicroGameTypes microType,
                                                       bool frontMicroGame, bool is2D, bool is3D,
                                                       int prize, bool restarded) {
    MicroGameManager* micro = FindTemplate(microType);
    if (!micro) return false;
    return micro->CheckMicroGameCanBeOpened(hasRewarded, miniType, frontMicroGame, is2D, is3D,
                                            prize, restarded);
}

MicroGameSystemManager::MicroGameManager* MicroGameSystemManager::InstantiateMicroGame(
    bool front) {
    const std::vector<int> order =
        front ? GameConfig::FrontMicroGameOrder() : GameConfig::EndMicroGameOrder();
    auto* session = LevelManager::Session();
    // Without a level session the first entry of the order is used. An index outside the order
    // means no micro-game for this level.
    const int index = session ? session->ModdedLevelIndex() : 0;
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    // Order entries are one higher than the enum value: 1 picks the kind with value 0, while the
    // filler -1 becomes -2.
    MicroGameManager* source =
        FindTemplate(static_cast<MicroGameTypes>(order[static_cast<size_t>(index)] - 1));
    if (!source) return nullptr;
    auto* micro = engine::Instantiate(source, transform(), true);
    if (!micro) return nullptr;
    _currentMicroGameManager = micro;
    // Both handlers are added before the copy is returned, because ActivateMicroGame raises
    // Started before it returns and a later subscriber would miss it.
    micro->Started.Add(this, &MicroGameSystemManager::OnMicroGameStarted);
    micro->Finished.Add(this, &MicroGameSystemManager::OnMicroGameFinished);
    return micro;
}

void MicroGameSystemManager::StartMicroGame(MiniGameTypes miniType) {
    if (auto* micro = _currentMicroGameManager.get()) micro->ActivateMicroGame(miniType);
}

// Handles a single start per copy: it unsubscribes before passing the event on.
void MicroGameSystemManager::OnMicroGameStarted() {
    if (auto* micro = _currentMicroGameManager.get())
        micro->Started.Remove(this, &MicroGameSystemManager::OnMicroGameStarted);
    MicroGameStarted.Raise();
}

void MicroGameSystemManager::OnMicroGameFinished(bool rewardedWatched) {
    // The pointer is taken before the event is raised, since a listener may call
    // InstantiateMicroGame and replace the current one. The finished copy is then the one
    // destroyed, and listeners run while it still exists.
    MicroGameManager* micro = _currentMicroGameManager.get();
    if (micro) micro->Finished.Remove(this, &MicroGameSystemManager::OnMicroGameFinished);
    MicroGameFinished.Raise(rewardedWatched);
    if (micro) engine::Destroy(micro->gameObject());
}

}  // namespace Managers
