/*
 * Supplies the name tables for the three enums, each built on the first call to its Get and shared
 * by reference afterwards. The numbers repeat the enumerator values in the header, so both must
 * change together.
 */
#include "minigames/hospitalescape/hospital_escape_types.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::Collectable>::Get() {
    static const EnumTable table{
        {{"Key", 0}, {"ThiefOutfit", 1}, {"NurseOutfit", 2}, {"Stealable", 3}, {"Door", 4}}};
    return table;
}

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::Outfit>::Get() {
    static const EnumTable table{{{"Prisoner", 0}, {"Nurse", 1}, {"Thief", 2}}};
    return table;
}

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::StartStatus>::Get() {
    static const EnumTable table{
        {{"Idle", 0}, {"Sleeping", 1}, {"Patrolling", 2}, {"LookAround", 3}}};
    return table;
}
