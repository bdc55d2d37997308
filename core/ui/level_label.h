#pragma once
// The visible level label, with the 1-based level number.
#include <string>

namespace UI {

std::string FormatLevelLabel(int levelNumber);

}  // namespace UI
