/*
 * Runs the stream quiz, one chat part at a time. An answer plays its particles, changes the
 * happiness stat at once and the popularity after kPayDelay, and a right one also masks followers;
 * kStepDelay later NextStep swaps in the next part. After the last part the remaining followers
 * are masked and OnComplete is raised. _stepping locks out clicks from an answer until the next
 * part is shown, and OnEnable resets it along with the part index.
 */
#include "minigames/prototype/tavenly_stream_chat_interaction.h"

#include <algorithm>

#include "core/util/extensions.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "minigames/prototype/tavenly_follower_behaviour.h"
#include "minigames/prototype/tavenly_popularity_controller.h"
#include "minigames/prototype/tavenly_types.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyStreamChatInteraction);

namespace {
void Restart(engine::ParticleSystem* particles) {
    if (!particles) return;
    // A burst still playing is stopped first, so that a quick second answer starts it afresh.
    if (particles->isPlaying()) particles->Stop();
    particles->Play();
}
}  // namespace

void TavenlyStreamChatInteraction::RegisterOperations(
    engine::Operations<TavenlyStreamChatInteraction>& ops) {
    ops.Add("OnClick", &TavenlyStreamChatInteraction::OnClick);
}

void TavenlyStreamChatInteraction::Reflect(engine::Fields& f) {
    f.Field("IsOnCooldown", IsOnCooldown);
    f.Field("ChatParts", ChatParts);
    f.Field("MaskParticle", MaskParticle);
    f.Field("PeaceParticle", PeaceParticle);
    f.Field("Followers", Followers);
    f.Field("FollowerTransforms", FollowerTransforms);
}

void TavenlyStreamChatInteraction::OnEnable() {
    IsOnCooldown = true;
    _currentChatPart = 0;
    _stepping = false;
    _tmp.clear();
    for (TavenlyFollowerBehaviour* follower :
         engine::FindObjectsOfType<TavenlyFollowerBehaviour>()) {
        _tmp.emplace_back(follower);
        // _tmp takes every follower found, Followers only gains those that have no spot of their
        // own yet.
        if (!follower->_targetTransform) Followers.emplace_back(follower);
    }
    if (ChatParts.empty()) return;
    if (auto* first = ChatParts[0].get())
        engine::Tween::Scale(first, engine::Vec3::one, kFirstGrowSeconds)
            .SetEase(engine::Ease::OutCirc);
}

void TavenlyStreamChatInteraction::OnDisable() {
    for (auto& part : ChatParts)
        if (auto* p = part.get()) p->SetActive(false);
    // Leaves the first part switched on, because OnEnable only scales it and starts again from
    // index 0.
    if (!ChatParts.empty())
        if (auto* first = ChatParts[0].get()) first->SetActive(true);
}

engine::Transform* TavenlyStreamChatInteraction::PickSpot() {
    // Every spot given out: the follower is masked with none of its own.
    if (FollowerTransforms.empty()) return nullptr;
    return Utilities::Extensions::PickRandom(FollowerTransforms).get();
}

void TavenlyStreamChatInteraction::Mask(TavenlyFollowerBehaviour* follower, float speed) {
    if (!follower) return;
    engine::Transform* spot = PickSpot();
    // The spot is taken out of the pool only after the follower accepts the mask; one already
    // masked refuses, and the spot stays for another.
    if (!follower->PutMaskOn(speed, spot) || !spot) return;
    auto it =
        std::find_if(FollowerTransforms.begin(), FollowerTransforms.end(),
                     [spot](const engine::Ref<engine::Transform>& t) { return t.get() == spot; });
    if (it != FollowerTransforms.end()) FollowerTransforms.erase(it);
}

void TavenlyStreamChatInteraction::OnClick(bool isCorrectChoice) {
    // One answer a question: clicks while the quiz moves on are not counted.
    if (_stepping || ChatParts.empty()) return;
    _stepping = true;
    engine::GameObject* go = gameObject();
    if (isCorrectChoice) {
        Restart(MaskParticle.get());
        engine::Tween::DelayedCall(go, kPayDelay, [] {
            TavenlyPopularityController::ChangePopularity(kRightPopularity, true);
        });
        AddToStat(TavenlyDataKeys::__HAPPY_STAT__, kHappinessStep);
        // Integer division rounds down: 5 followers give 2, and a single one gives 0. This group
        // draws its spots before the rest.
        const size_t half = Followers.size() / 2;
        for (size_t i = 0; i < half && i < Followers.size(); ++i)
            Mask(Followers[i].get(), kAnswerMaskSpeed);
        // Goes over the followers found at enable; those masked just above are refused by
        // PutMaskOn and use up no spot.
        for (auto& follower : _tmp) Mask(follower.get(), kAnswerMaskSpeed);
    } else {
        Restart(PeaceParticle.get());
        engine::Tween::DelayedCall(go, kPayDelay, [] {
            TavenlyPopularityController::ChangePopularity(kWrongPopularity, true);
        });
        AddToStat(TavenlyDataKeys::__HAPPY_STAT__, -kHappinessStep);
    }
    engine::Tween::DelayedCall(go, kStepDelay, [this] { NextStep(); });
}

void TavenlyStreamChatInteraction::NextStep() {
    // With 3 parts, the first two answers move the index from 0 to 1 and then 2; the third finds 3
    // < 3 false and ends the quiz.
    if (_currentChatPart + 1 < static_cast<int>(ChatParts.size())) {
        engine::GameObject* previous = ChatParts[size_t(_currentChatPart)].get();
        ++_currentChatPart;
        // Held as a Ref because it is used only when the shrink ends, by which time the object may
        // be gone.
        engine::Ref<engine::GameObject> next = ChatParts[size_t(_currentChatPart)];
        auto show = [this, next] {
            if (auto* n = next.get()) {
                n->SetActive(true);
                engine::Tween::Scale(n, engine::Vec3::one, kGrowSeconds)
                    .SetEase(engine::Ease::OutCirc);
            }
            // Clicks count again only from here, even if the next part is missing. The ending
            // below never reaches this, so the finished quiz ignores clicks until it is enabled
            // again.
            _stepping = false;
        };
        // Without a previous part there is no shrink whose end could call show, so it is called
        // directly; otherwise the quiz would stay locked.
        if (previous)
            engine::Tween::Scale(previous, engine::Vec3::zero, kShrinkSeconds)
                .SetEase(engine::Ease::OutCirc)
                .SetOnComplete(show);
        else
            show();
        return;
    }
    // Catches followers still unmasked, for example when no answer was right; the others refuse.
    // It runs before OnComplete so that listeners find the crowd already masked.
    for (auto& follower : Followers) Mask(follower.get(), kFinalMaskSpeed);
    OnComplete.Raise();
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
