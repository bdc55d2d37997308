#pragma once
// The man of the couple: his reactions, the arms the baby sits in and his photo for the clipboard.
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

class Dad : public engine::Script {
    ENGINE_COMPONENT(Dad)
public:
    engine::Transform* BabyInHandParent() const { return _babyInHandParent.get(); }
    engine::Transform* DadPhotoParent() const { return _dadPhotoParent.get(); }
    engine::Animator* ModelAnimator() const { return _modelAnimator.get(); }

    void PlayAnim_Idle();
    void PlayAnim_Unjustified_Joy();
    void PlayAnim_Righteous_Joy();
    void PlayAnim_Unjustified_Grief();
    void PlayAnim_Righteous_Grief();

    void Reflect(engine::Fields& f) override;

private:
    void Trigger(const std::string& name);

    engine::Ref<engine::Animator> _modelAnimator;
    engine::Ref<engine::Transform> _babyInHandParent;
    engine::Ref<engine::Transform> _dadPhotoParent;
};

}  // namespace GameMechBehaviours::MiniGames
