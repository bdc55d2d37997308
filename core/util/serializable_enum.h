#pragma once
// An enumeration value kept as its type's name and its position among the type's values, so
// authored data names an enumeration without knowing its numbers. The game's enumerations are
// known to it by name (RegisterType); a value turns back into an enumeration by that lookup.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/reflect.h"

namespace Utilities {

class SerializableEnum {
public:
    // Marks an int field as the position of a value of the enumeration named by `targetField`.
    struct SerializableEnumAttribute {
        explicit SerializableEnumAttribute(std::string targetField)
            : _fieldName(std::move(targetField)) {}
        const std::string& FieldName() const { return _fieldName; }

    private:
        std::string _fieldName;
    };

    SerializableEnum() = default;
    SerializableEnum(int value, std::string type) : _value(value), _type(std::move(type)) {}

    int value() const { return _value; }
    const std::string& type() const { return _type; }

    // The entry at `_value` of the type `_type` names: looked up by its full name ("UI.Panels.
    // FeedbackHandlerType"), or else by the bare one ("FeedbackHandlerType"). None when the
    // type is unknown, is not E, or has no entry at that position.
    template <typename E>
    std::optional<E> As() const {
        auto v = ValueOf(typeid(E));
        if (!v) return std::nullopt;
        return static_cast<E>(*v);
    }

    // Registers E under its full name (namespaces joined by dots); its values are the names
    // table's entries in their order.
    template <typename E>
    static void RegisterType(std::string fullName) {
        RegisterType(std::move(fullName), typeid(E), [] { return &engine::EnumNames<E>::Get(); });
    }

    void Reflect(engine::Fields& f) {
        f.Field("_value", _value);
        f.Field("_type", _type);
    }

private:
    using TableGetter = const engine::EnumTable* (*)();
    static void RegisterType(std::string fullName, std::type_index type, TableGetter table);
    std::optional<int> ValueOf(std::type_index wanted) const;

    int _value = 0;
    std::string _type;
};

}  // namespace Utilities
