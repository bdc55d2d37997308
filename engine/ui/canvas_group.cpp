/*
 * Works out the alpha, interactability and touch blocking of an object by combining the live
 * canvas groups on it and its ancestors. The three queries share ForGroups and start from 1 or
 * true, so an object without groups, or a null one, counts as opaque, interactable and blocking.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/component_walk.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
// Visits the live groups that apply to `go`, innermost first, until one ignores its parents.
template <typename F>
void ForGroups(const GameObject* go, F&& f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        ui_detail::AnyComponent<CanvasGroup>(t->gameObject(), [&](CanvasGroup* g) {
            // A disabled group contributes nothing, and its ignoreParentGroups doesn't end the
            // walk either.
            if (!g->isActiveAndEnabled()) return false;
            f(*g);
            // Takes effect after this object, so the group's own values still count.
            if (g->ignoreParentGroups) stop = true;
            return false;
        });
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.f;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

void CanvasGroup::Reflect(Fields& f) {
    f.Field("alpha", alpha_);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
    f.Field("ignoreParentGroups", ignoreParentGroups);
    // Reading writes the field directly, past the clamp in set_alpha.
    if (f.reading()) alpha_ = Mathf::Clamp01(alpha_);
}

}  // namespace engine
