/*
 * Two small scene scripts: one hooks do-nothing listeners to its buttons on Awake, the other
 * switches off a collider and fires an animator trigger when collected.
 */
#include "core/display/test_manager.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"

ENGINE_REGISTER_COMPONENT(TestManager);
ENGINE_REGISTER_COMPONENT(ScoreTrigger);

void TestManager::Awake() {
    if (auto* b = _button1.get()) b->onClick.AddListener([] {});
    if (auto* b = _button2.get()) b->onClick.AddListener([] {});
}

void TestManager::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_button1", _button1);
    f.Field("_button2", _button2);
}

void ScoreTrigger::Collect() {
    // The two references are checked separately, so a collectible without an animator still stops
    // colliding.
    if (auto* c = Collider.get()) c->set_enabled(false);
    if (auto* a = Animator.get()) a->SetTrigger("Collected");
}

void ScoreTrigger::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("Animator", Animator);
    f.Field("Collider", Collider);
}
