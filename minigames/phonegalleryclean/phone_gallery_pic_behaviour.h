#pragma once
// One photo of the gallery. A tap opens its delete button (and closes any other); the button
// deletes it: right for a compromising photo, wrong but only costly in time for another.
// While its button shows, the photo's own collider is off, so taps go to the button.
#include "core/input/player_input_base.h"
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "minigames/phonegalleryclean/phone_gallery_delete_button.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_PhoneScreen;

class PhoneGallery_PicBehaviour : public PlayerInputBase {
    ENGINE_COMPONENT(PhoneGallery_PicBehaviour)
public:
    static constexpr const char* kMustDelete = "MustDelete";
    static constexpr const char* kRemoveCorrect = "RemoveCorrect";
    static constexpr const char* kRemoveFail = "RemoveFail";
    static constexpr float kMustDeleteDelay = 0.5f;
    static constexpr float kButtonOpenSeconds = 0.2f;
    static constexpr float kMoveDelay = 0.5f;
    static constexpr float kMoveSeconds = 0.25f;

    bool isSikintiliPhoto = false;

    void InitPic(PhoneGallery_PhoneScreen* screen);
    void DeleteButtonStatus(bool value);
    void MovePic(const engine::Vector3& to);
    void DeletePic();

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override {}
    void OnObjectSelected(const engine::PointerEventData& data) override;
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}

    PhoneGallery_DeleteButton* deleteButton() const { return _deleteButton.get(); }
    bool deleteButtonShown() const;
    engine::BoxCollider* boxCollider() const { return _boxCollider.get(); }

    static void RegisterOperations(engine::Operations<PhoneGallery_PicBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<PhoneGallery_DeleteButton> _deleteButton;
    engine::Ref<engine::GameObject> _background;
    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Ref<PhoneGallery_PhoneScreen> _screen;
};

}  // namespace GameMechBehaviours::MiniGames
