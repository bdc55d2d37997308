#pragma once
// Fades and gates a whole subtree: its alpha multiplies every graphic below it, and it can make
// the subtree ignore touches (blocksRaycasts) or its buttons unusable (interactable). Groups
// nest multiplicatively until one that ignores its parents.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/tween/tweenable.h"

namespace engine {

class CanvasGroup : public Behaviour, public IAlphaTweenable {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void set_alpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The alpha, interactable and blocking that apply to `go`, from the groups on it and above.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);

    float GetTweenAlpha() const override { return alpha_; }
    void SetTweenAlpha(float a) override { set_alpha(a); }

    void Reflect(Fields& f) override;

private:
    float alpha_ = 1.f;
};

}  // namespace engine
