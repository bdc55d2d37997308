#pragma once
// The game passes the haptics layer's own kinds straight through; content names them the same way.
#include "engine/haptics/haptic_kind.h"

using HapticKind = engine::HapticKind;
