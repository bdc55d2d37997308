/*
 * Plays what follows a right swipe: Pose triggers the animation at once and schedules the flash
 * and the photo on two independent delays. The flash pops to full size and then fades its sprites,
 * while the gallery fills its slots in order. Only the gallery keeps a count, and it never goes
 * back, so its slots are used once each.
 */
#include "minigames/bathroomselfie/bathroom_girl_behaviour.h"

#include <string>

#include "core/feedback/vibration_manager.h"
#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SelfieFlash);
ENGINE_REGISTER_COMPONENT(PhotoGalleryCollection);
ENGINE_REGISTER_COMPONENT(BathroomGirlBehaviour);

namespace {
// Works on either kind of drawable and leaves the colour's other channels alone. Null or any other
// component type fails both casts and is ignored.
void SetAlpha(engine::Component* c, float a) {
    if (auto* g = dynamic_cast<engine::Graphic*>(c)) {
        engine::Color col = g->color();
        col.a = a;
        g->set_color(col);
    } else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c)) {
        engine::Color col = s->color();
        col.a = a;
        s->set_color(col);
    }
}
}  // namespace

void SelfieFlash::Reflect(engine::Fields& f) {
    f.Field("_sprites", _sprites);
}

void SelfieFlash::Flash() {
    transform()->set_localScale(engine::Vec3::zero);
    // The callback gets its own copy of the list, so the fade does not depend on later changes to
    // the member.
    auto sprites = _sprites;
    engine::Tween::Scale(gameObject(), engine::Vec3::one, kPopSeconds)
        .SetOnComplete([this, sprites] {
            Managers::VibrationManager::TransientVibration(1.f, 0.75f);
            for (const auto& sprite : sprites) {
                engine::Ref<engine::Component> ref(sprite);
                // One tween per sprite, all running side by side. Each starts from alpha 1,
                // whatever the sprite had before.
                engine::Tween::Value(gameObject(), 1.f, 0.f, kFadeSeconds)
                    .SetOnUpdate([ref](float a) { SetAlpha(ref.get(), a); });
            }
        });
}

void PhotoGalleryCollection::Reflect(engine::Fields& f) {
    f.Field("_photos", _photos);
    f.Field("_sprites", _sprites);
}

void PhotoGalleryCollection::AddCollection(int index) {
    // With one slot, the second call finds _index at 1 and reports photo 2; the count stays at 1.
    if (_index >= static_cast<int>(_photos.size())) {
        engine::Log::Error("PhotoGalleryCollection: no slot left for photo {} (all {} are full)",
                           _index + 1, _photos.size());
        return;
    }
    engine::Image* slot = _photos[static_cast<size_t>(_index)].get();
    // Advances before the null check, so an unset slot is used up and counted instead of blocking
    // the photos after it.
    ++_index;
    if (!slot) return;
    slot->set_enabled(true);
    if (index >= 0 && index < static_cast<int>(_sprites.size()))
        slot->set_sprite(engine::Sprite::Load(_sprites[static_cast<size_t>(index)]));
    const float tilt = Utilities::Random::Range(kMinTilt, kMaxTilt);
    slot->transform()->set_rotation(engine::Quat::Euler(0.f, 0.f, tilt));
    auto* rect = dynamic_cast<engine::RectTransform*>(slot->transform());
    if (rect) {
        // Only x is replaced; the slot slides sideways at its authored height.
        engine::Vector2 to = rect->anchoredPosition();
        to.x = kSlideX;
        engine::Tween::AnchoredPosition(slot->gameObject(), to, kSlideSeconds)
            .SetEase(engine::Ease::OutBack);
    }
}

void BathroomGirlBehaviour::Reflect(engine::Fields& f) {
    f.Field("PhotoGalleryCollection", _photoGalleryCollection);
    f.Field("_animator", _animator);
    f.Field("_selfieFlash", _selfieFlash);
}

// Both delays count from this call. The flash starts at 0.3 s, is full at 0.325 s and has faded by
// 0.475 s, so the photo that starts sliding at 0.4 s appears under the fading flash.
void BathroomGirlBehaviour::Pose(int index) {
    if (auto* animator = _animator.get()) animator->SetTrigger("Pose_" + std::to_string(index));
    engine::Ref<SelfieFlash> flash(_selfieFlash);
    engine::Tween::DelayedCall(gameObject(), kFlashDelay, [flash] {
        if (auto* f = flash.get()) f->Flash();
    });
    engine::Ref<PhotoGalleryCollection> gallery(_photoGalleryCollection);
    engine::Tween::DelayedCall(gameObject(), kPhotoDelay, [gallery, index] {
        if (auto* g = gallery.get()) g->AddCollection(index);
    });
}

}  // namespace GameMechBehaviours::MiniGames
