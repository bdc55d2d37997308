/*
 * Shows what a slice carries and plays its presentation when the wheel stops on it. OnSelected
 * remembers the slice's place, moves it forward, raises SliceGot, holds, sends it home through
 * MyReset and at last runs the caller's action. The steps are chained through tween callbacks on
 * unscaled time, each reaching the slice through a Ref because it may be destroyed in between.
 * _rew decides whether money or an item is reported.
 */
#include "core/meta_services/slice.h"

#include <string>

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "core/util/tween_wrapper.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Slice);

void Slice::Reflect(engine::Fields& f) {
    f.Field("_money", _money);
    f.Field("_obj", _obj);
    f.Field("_objImage", _objImage);
    f.Field("_text", _text);
}

void Slice::Start() {
    ShowMoney();
}

void Slice::ShowMoney() {
    // An item can be put on the slice before Start runs; the hidden money text is then left alone.
    if (_rew) return;
    if (auto* text = _text.get()) text->set_text(std::to_string(_money));
}

void Slice::SetRewObject(engine::Sprite* sprite) {
    if (auto* text = _text.get()) text->gameObject()->SetActive(false);
    if (auto* obj = _obj.get()) obj->SetActive(false);
    if (auto* image = _objImage.get()) {
        // Runs after _obj is hidden, so the image's parent ends up active even if it is that same
        // object.
        if (auto* parent = image->transform()->parent()) parent->gameObject()->SetActive(true);
        image->set_sprite(sprite);
    }
    _rew = true;
}

void Slice::SetRewObject(engine::GameObject* object) {
    if (auto* text = _text.get()) text->gameObject()->SetActive(false);
    auto* obj = _obj.get();
    if (obj) obj->SetActive(false);
    if (object) {
        // The copy goes beside the object it replaces, or directly under the slice when there is
        // none.
        engine::Transform* parent = obj ? obj->transform()->parent() : transform();
        auto* copy = engine::Content::Instantiate(object, parent);
        if (copy) {
            // The source's local position is kept but now counts from the new parent, so the
            // source should be laid out for that place.
            copy->transform()->set_localPosition(object->transform()->localPosition());
            copy->SetActive(true);
        }
    }
    _rew = true;
}

void Slice::CancelTweens() {
    for (auto* t : {&_moveTween, &_scaleTween, &_rotateTween, &_delayTween})
        if (*t) (*t)->Cancel();
}

// The whole course takes about 1.5 s: 0.5 s forward, 0.5 s held in front, 0.5 s back, and then
// action runs. If the slice is destroyed before the way back begins, the chain ends and action is
// not run.
void Slice::OnSelected(std::function<void()> action) {
    // Taken before the new tweens start, since MyReset needs the place the slice left from.
    _beforePos = transform()->position();
    _beforeRot = transform()->eulerAngles();
    // Also stops a pending wait of an earlier selection, which would send the slice back in the
    // middle of this one.
    CancelTweens();
    engine::GameObject* go = gameObject();
    _rotateTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Rotate(go, {0.f, 0.f, 0.f}, kMoveSeconds).SetIgnoreTimeScale(true), go);
    _scaleTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Scale(go, engine::Vector3(kShownScale), kMoveSeconds)
            .SetIgnoreTimeScale(true),
        go);
    engine::Ref<Slice> self(this);
    _moveTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Move(go, kShownAt, kMoveSeconds)
            .SetIgnoreTimeScale(true)
            .SetOnComplete([self, action = std::move(action)] {
                auto* slice = self.get();
                if (!slice) return;
                Managers::VibrationManager::StopAllHaptics();
                // A slice with _money 250 reports 250; once it carries an item it reports -1,
                // whatever its money.
                slice->SliceGot.Raise(slice->_rew ? -1 : slice->_money);
                // A listener of SliceGot may have destroyed the slice, so the Ref is read again
                // before the slice is used.
                slice = self.get();
                if (!slice) return;
                engine::GameObject* owner = slice->gameObject();
                slice->_delayTween = Utilities::LTweenExtension::GetWrapped(
                    engine::Tween::DelayedCall(
                        owner, kMoveSeconds,
                        [self, action] {
                            auto* s = self.get();
                            if (!s) return;
                            s->MyReset();
                            // This wait is as long as the way back, which puts action after the
                            // slice's return.
                            s->_delayTween = Utilities::LTweenExtension::GetWrapped(
                                engine::Tween::DelayedCall(s->gameObject(), kMoveSeconds,
                                                           [action] {
                                                               if (action) action();
                                                           })
                                    .SetIgnoreTimeScale(true),
                                s->gameObject());
                        })
                        .SetIgnoreTimeScale(true),
                    owner);
            }),
        go);
}

// Needs an earlier OnSelected, because the saved position and rotation start out as zero. The
// scale is not saved: it goes back to 1 whatever it was before.
void Slice::MyReset() {
    engine::GameObject* go = gameObject();
    _scaleTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Scale(go, engine::Vector3(1.f), kMoveSeconds).SetIgnoreTimeScale(true), go);
    _rotateTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Rotate(go, _beforeRot, kMoveSeconds).SetIgnoreTimeScale(true), go);
    _moveTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Move(go, _beforePos, kMoveSeconds).SetIgnoreTimeScale(true), go);
}

}  // namespace GameMechBehaviours::MicroGames
