#pragma once
// Reads an IDFather desk the way a player does: what the man standing there shows (his blood
// badge, eyes, hair, dimples) against the child's card. It looks only at objects that are drawn
// and at what they look like (shapes, colours, letters), never at who is the real father.
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::desk_reader {

// The named parts of a face and chest that the card shows and a man must match.
inline constexpr const char* kTraitParts[] = {"Badge", "EyeL",    "EyeR",
                                              "Hair",  "DimpleL", "DimpleR"};

// What a part looks like: "hidden" when it is not drawn, else every drawn piece under it with
// its shape, colour, text and place relative to the part.
std::string LookOf(const engine::GameObject* part);

// The first object named `name` under `root`, inactive ones included.
engine::GameObject* FindBelow(const engine::Transform* root, const std::string& name);

// Empty when `person` looks like the card in every trait part; else the first part that differs.
std::string DifferenceFromCard(const engine::GameObject* person, const engine::GameObject* card);

// The drawn man nearest to `spot` among the objects named "Man..." under `level`; null if none.
engine::GameObject* ManNearest(const engine::Transform* level, const engine::Transform* spot);

}  // namespace GameMechBehaviours::MiniGames::desk_reader
