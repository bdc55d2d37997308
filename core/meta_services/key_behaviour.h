#pragma once
// One key of the chest room; each opened chest uses the first free one.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Animator;
}

class KeyBehaviour : public engine::Script {
    ENGINE_COMPONENT(KeyBehaviour)
public:
    bool IsUsed() const { return _isUsed; }
    void set_IsUsed(bool value) { _isUsed = value; }
    void ResetKey();
    void UseKey();

    void Reflect(engine::Fields& f) override;

private:
    void Trigger(const char* name);

    engine::Ref<engine::Animator> _animator;
    bool _isUsed = false;
};
