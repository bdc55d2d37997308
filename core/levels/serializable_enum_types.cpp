// The game's own enumerations, known to SerializableEnum by name from the start.
#include "core/levels/feedback_type.h"
#include "core/levels/level_ids.h"
#include "core/levels/micro_game_types.h"
#include "core/levels/mini_game_types.h"
#include "core/ui/ui_types.h"
#include "core/util/serializable_enum.h"
#include "engine/haptics/haptic_kind.h"

namespace {

using Utilities::SerializableEnum;

// The lambda runs once while the program's static objects are set up, and the constant exists just
// to trigger it, hence the mark against an unused warning. The strings are what a SerializableEnum
// is later given to find its type, as in SerializableEnum(1, "MiniGameTypes"), so they must match
// stored data.
[[maybe_unused]] const bool registered = [] {
    SerializableEnum::RegisterType<MiniGameTypes>("MiniGameTypes");
    SerializableEnum::RegisterType<MicroGameTypes>("MicroGameTypes");
    SerializableEnum::RegisterType<LevelIDs>("LevelIDs");
    SerializableEnum::RegisterType<FeedbackType>("FeedbackType");
    SerializableEnum::RegisterType<PanelTypes>("PanelTypes");
    SerializableEnum::RegisterType<PopupTypes>("PopupTypes");
    SerializableEnum::RegisterType<OverlayTypes>("OverlayTypes");
    SerializableEnum::RegisterType<TransitionParticleTypes>("TransitionParticleTypes");
    SerializableEnum::RegisterType<engine::HapticKind>("HapticKind");
    return true;
}();

}  // namespace
