/*
 * Wires a level's shared dialogue panel, partners, crowd and playboy together, then turns the
 * events of single dates into one result for the whole level. Initialize has to run before the
 * first date, because it hands each area the panel and hooks up the success and slap events. A won
 * date arrives through the area's OnSuccess and raises a counter that is compared with the number
 * of meet areas. A slap arrives through the partner's OnSlap and ends the level whatever the
 * counter says. Both results leave through OnLevelComplete after tweened delays tied to this game
 * object.
 */
#include "minigames/handledates/handle_dates_level_manager.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/handledates/disco_light_behaviour.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"
#include "minigames/handledates/handle_dates_meet_area.h"
#include "minigames/handledates/handle_dates_npc_behaviour.h"
#include "minigames/handledates/handle_dates_partner_behaviour.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesLevelManager);

namespace {
// Climbs from t to root and fails on the first object that is switched off itself, root included.
// Parents above root are not looked at: an extra under a disabled group gives false, while an
// inactive minigame above the level changes nothing. If root is not an ancestor, the climb ends at
// the top of the hierarchy and gives true.
bool ActiveWithin(engine::Transform* t, engine::Transform* root) {
    for (; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t == root) return true;
    }
    return true;
}
}  // namespace

void HandleDatesLevelManager::Reflect(engine::Fields& f) {
    // A skybox is a material or none; the reflection has no optional, so it is read by hand.
    if (f.reading()) {
        // A missing key leaves Skybox as it was; an explicit null clears it.
        if (const engine::Json* sky = f.Raw("Skybox")) {
            if (sky->is_object()) {
                // The nested reader takes a pointer to mutable Json, while Raw gives a const one,
                // hence the copy.
                engine::Json copy = *sky;
                engine::Fields sub(engine::Fields::Mode::Read, &copy, f.refs());
                engine::Material material;
                material.Reflect(sub);
                // The nested reader collects its own errors, so they are passed on under the
                // Skybox field or they would be lost. The material is still taken when there are
                // some.
                for (auto& e : sub.errors()) f.FieldError("Skybox", e);
                Skybox = std::move(material);
            } else if (sky->is_null()) {
                Skybox.reset();
            } else {
                f.FieldError("Skybox", "expected a material or null");
            }
        }
    } else {
        // Starts as null so that a level without a skybox writes an explicit null, which the
        // reading branch turns back into no skybox.
        engine::Json sky = nullptr;
        if (Skybox) {
            sky = engine::Json::object();
            engine::Fields sub(engine::Fields::Mode::Write, &sky, f.refs());
            Skybox->Reflect(sub);
        }
        f.SetRaw("Skybox", std::move(sky));
    }
    f.Field("MeetAreas", MeetAreas);
    f.Field("PlayboyController", PlayboyController);
    f.Field("IsHavingDiscoLight", IsHavingDiscoLight);
    f.Field("DiscoLightBehaviour", DiscoLightBehaviour);
}

// Gathers the extras first, then wires the areas, and starts the extras and the playboy last, so
// that the event handlers are in place before the playboy is started.
void HandleDatesLevelManager::Initialize(
    HandleDatesInputManager* inputManager, engine::Camera* camera,
    HandleDatesChatInteractionController* chatInteractionController) {
    // The list is rebuilt from the hierarchy, so whatever it held before is dropped instead of
    // doubled.
    NPC_Characters.clear();
    // The level is built while the minigame is still inactive: what counts is whether the
    // extra is switched on within the level.
    for (auto* npc : gameObject()->GetComponentsInChildren<HandleDatesNPCBehaviour>(true))
        if (ActiveWithin(npc->transform(), transform())) NPC_Characters.emplace_back(npc);
    _chatInteractionController =
        engine::Ref<HandleDatesChatInteractionController>(chatInteractionController);
    if (MeetAreas.empty())
        engine::Log::Error("HandleDatesLevelManager: a level with no meet areas");
    for (auto& ref : MeetAreas) {
        auto* area = ref.get();
        if (!area) continue;
        area->_chatInteractionController = _chatInteractionController;
        area->IsEnable = true;
        area->Waiting = false;
        if (auto* partner = area->PartnerBehaviour.get()) {
            // The partner reports the slap, not the area, so a lost date reaches OnFailDates
            // without passing through the area.
            partner->OnSlap.Add(this, &HandleDatesLevelManager::OnFailDates);
            // The partner needs the playboy to stop the camera from following once a wrong answer
            // is given.
            partner->PlayboyController = PlayboyController;
        }
        area->OnSuccess.Add(this, &HandleDatesLevelManager::OnSuccessDate);
    }
    for (auto& npc : NPC_Characters)
        if (npc) npc->Initialize();
    if (auto* playboy = PlayboyController.get())
        playboy->Initialize(inputManager, camera);
    else
        engine::Log::Error("HandleDatesLevelManager: no playboy");
}

void HandleDatesLevelManager::StopDiscoLight() {
    // The flag decides, not the reference: with it off, an assigned disco light is left alone.
    if (!IsHavingDiscoLight) return;
    if (auto* disco = DiscoLightBehaviour.get()) disco->IsFinished = true;
}

// Runs inside the area's Deactivate, when the area has already stopped waiting. It settles the
// flower and the walking state before counting, so these happen on the last date too.
void HandleDatesLevelManager::OnSuccessDate() {
    StopDiscoLight();
    auto* playboy = PlayboyController.get();
    auto* chat = _chatInteractionController.get();
    // The flower goes only if the playboy holds one and the panel says the gift was used on this
    // date. Resetting the flag keeps the next success from counting as a gift again.
    if (playboy && chat && playboy->_haveSpecialGift && chat->FinishedWithGift) {
        playboy->HideFlower();
        chat->FinishedWithGift = false;
    }
    if (playboy) playboy->ChangeBackToWalking();
    ++_successDateCounter;
    // Compared for equality after the increment, so passing the total raises the win once. With
    // three areas the first two successes only count, and the third schedules the result.
    if (_successDateCounter == static_cast<int>(MeetAreas.size()))
        engine::Tween::DelayedCall(gameObject(), kWinDelay,
                                   [this] { OnLevelComplete.Raise(true); });
}

// Turns a slap into the level's loss: the view moves to the date in progress, the playboy is
// disposed of, and two chained delays lead to the result.
void HandleDatesLevelManager::OnFailDates() {
    StopDiscoLight();
    auto* playboy = PlayboyController.get();
    if (!playboy) return;
    HandleDatesMeetArea* waiting = nullptr;
    for (auto& ref : MeetAreas)
        if (ref && ref->Waiting) {
            waiting = ref.get();
            break;
        }
    if (waiting)
        playboy->SwitchToSlapView(waiting->SlapViewFocusCenter.get());
    else
        engine::Log::Error("HandleDatesLevelManager: a slap with no date running");
    playboy->Dispose();
    // The second delay starts inside the first, so the loss is raised 0.6 + 0.3 = 0.9 s after the
    // slap event. The playboy is looked up again because the reference may have emptied in the
    // meantime.
    engine::Tween::DelayedCall(gameObject(), kSlappedDelay, [this] {
        if (auto* p = PlayboyController.get()) p->GetSlapped();
        engine::Tween::DelayedCall(gameObject(), kFailDelay,
                                   [this] { OnLevelComplete.Raise(false); });
    });
}

}  // namespace GameMechBehaviours::MiniGames
