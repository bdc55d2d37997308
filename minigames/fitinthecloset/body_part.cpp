/*
 * Pairs each BodyPart name with its enum value, in one table built on first use.
 */
#include "minigames/fitinthecloset/body_part.h"

const engine::EnumTable&
engine::EnumNames<MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts::BodyPart>::Get() {
    static const EnumTable table{
        {{"Head", 0}, {"LeftArm", 1}, {"RightArm", 2}, {"LeftLeg", 3}, {"RightLeg", 4}}};
    return table;
}
