#pragma once
// Names of live objects for messages: "/Root/Child/Leaf" for a game object, with "#Type" for a
// component, the way content files write references.
#include <string>
#include <typeinfo>

namespace engine {

class Object;
class GameObject;

std::string ObjectPath(const GameObject* go);
// A game object's path, a component's path with "#Type", "null" for nullptr.
std::string DescribeObject(const Object* o);
// A C++ type's readable name, without the engine's namespace ("Transform", "UI::Panel").
std::string TypeLabel(const std::type_info& type);

}  // namespace engine
