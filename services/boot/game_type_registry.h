#pragma once
// The services know the game only by names: the game registers its classes, the properties the
// services read and the static events they follow under their full names
// ("Managers.LevelManager+SessionData", "CurrentLevelIndex"), and the services look them up.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.h"

class GameTypeRegistry {
public:
    // An enumeration value with its name (a level code reads as {200, "Ba"}).
    struct EnumValue {
        int value = 0;
        std::string name;
        bool operator==(const EnumValue&) const = default;
    };
    // Empty (monostate) when the property has no value now or is unknown.
    using Value = std::variant<std::monostate, bool, int, float, std::string, EnumValue>;
    using Getter = std::function<Value()>;
    using Handler = std::function<void(const std::vector<Value>& arguments)>;
    struct StaticEvent {
        std::function<engine::EventToken(Handler)> add;
        std::function<bool(engine::EventToken)> remove;
    };

    static void RegisterType(const std::string& fullName);
    static bool HasType(const std::string& fullName);
    // Removes a type with its properties and events (tests that stand in for the game).
    static void RemoveType(const std::string& fullName);

    // Registers the type too.
    static void RegisterProperty(const std::string& typeName, const std::string& propertyName,
                                 Getter getter);
    static bool HasProperty(const std::string& typeName, const std::string& propertyName);
    static Value GetProperty(const std::string& typeName, const std::string& propertyName);

    static void RegisterStaticEvent(const std::string& typeName, const std::string& eventName,
                                    StaticEvent event);
    static bool HasStaticEvent(const std::string& typeName, const std::string& eventName);
    // An empty token when there is no such event.
    static engine::EventToken Subscribe(const std::string& typeName, const std::string& eventName,
                                        Handler handler);
    static bool Unsubscribe(const std::string& typeName, const std::string& eventName,
                            engine::EventToken token);
};
