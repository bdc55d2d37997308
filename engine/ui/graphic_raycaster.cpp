/*
 * Registers the raycaster component and reflects its single setting by name.
 */
#include "engine/ui/graphic_raycaster.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GraphicRaycaster);

void GraphicRaycaster::Reflect(Fields& f) { f.Field("ignoreReversedGraphics", ignoreReversedGraphics); }

}  // namespace engine
