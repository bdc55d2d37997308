/*
 * Builds the level text by putting the number, unchanged, into a fixed pattern.
 */
#include "core/ui/level_label.h"

#include <fmt/format.h>

namespace UI {

std::string FormatLevelLabel(int levelNumber) { return fmt::format("关卡 {0}", levelNumber); }

}  // namespace UI
