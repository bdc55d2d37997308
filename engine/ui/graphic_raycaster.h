#pragma once
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {

// Optional on a canvas: a canvas is ray cast without one; a disabled one leaves it out.
class GraphicRaycaster : public Behaviour {
    ENGINE_COMPONENT(GraphicRaycaster)
public:
    bool ignoreReversedGraphics = true;
    void Reflect(Fields& f) override;
};

}  // namespace engine
