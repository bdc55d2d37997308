/*
 * Gives each gesture of the tutorial hand a fixed text name, with a non-null fallback for values
 * outside the enum.
 */
#include "core/ui/overlays/hand_movement_data.h"

namespace Managers {

const char* ToString(HandMovementData::HandActionTypes type) {
    switch (type) {
        case HandMovementData::HandActionTypes::Free: return "Free";
        case HandMovementData::HandActionTypes::Drag: return "Drag";
        case HandMovementData::HandActionTypes::Click: return "Click";
    }
    return "";
}

}  // namespace Managers
