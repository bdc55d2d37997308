/*
 * Registers the relay component; its forwarding code is inline in the header.
 */
#include "core/util/collision_detector.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(CollisionDetector);

}  // namespace Utilities
