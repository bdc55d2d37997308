#pragma once
// The lover's five draggable limbs in FitInTheCloset, and the closet zones made for each.
#include "engine/content/reflect.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

enum class BodyPart { Head = 0, LeftArm = 1, RightArm = 2, LeftLeg = 3, RightLeg = 4 };

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts

template <>
struct engine::EnumNames<MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts::BodyPart> {
    static const EnumTable& Get();
};
