/*
 * Lets code reach properties and static events of types by their names in text. Registration
 * stores callables under a type name, and lookups later find the type, then the member, and call
 * what was stored. All of it works on the one map behind Types(), which has no locking of its own.
 * An unknown name is not an error: queries give false, an empty value or an empty token.
 */
#include "services/boot/game_type_registry.h"

#include <map>

namespace {
struct TypeEntry {
    std::map<std::string, GameTypeRegistry::Getter> properties;
    std::map<std::string, GameTypeRegistry::StaticEvent> events;
};
// Registrations are made once, from static initialisers, and hold for the process: they describe
// code, not state, so the statics reset leaves them alone.
std::map<std::string, TypeEntry>& Types() {
    // Built on first use, so static initialisers in different source files can register in
    // whatever order they run.
    static std::map<std::string, TypeEntry> types;
    return types;
}
}  // namespace

void GameTypeRegistry::RegisterType(const std::string& fullName) {
    // Indexing creates an empty entry when the name is new and leaves an existing one, with its
    // properties and events, as it is.
    Types()[fullName];
}

void GameTypeRegistry::RemoveType(const std::string& fullName) {
    // Takes the type's properties and events with it. Handlers already subscribed are not removed
    // from their events, and Unsubscribe returns false for them from then on, so unsubscribe
    // first.
    Types().erase(fullName);
}

bool GameTypeRegistry::HasType(const std::string& fullName) {
    return Types().count(fullName) > 0;
}

void GameTypeRegistry::RegisterProperty(const std::string& typeName,
                                        const std::string& propertyName, Getter getter) {
    // Creates the type when it is not registered yet, so RegisterType need not come first. A
    // second getter under the same name replaces the first.
    Types()[typeName].properties[propertyName] = std::move(getter);
}

bool GameTypeRegistry::HasProperty(const std::string& typeName, const std::string& propertyName) {
    // Lookups use find and not indexing, so asking about an unknown type does not create it.
    auto it = Types().find(typeName);
    return it != Types().end() && it->second.properties.count(propertyName) > 0;
}

GameTypeRegistry::Value GameTypeRegistry::GetProperty(const std::string& typeName,
                                                      const std::string& propertyName) {
    auto it = Types().find(typeName);
    if (it == Types().end()) return {};
    auto p = it->second.properties.find(propertyName);
    // An empty getter counts as no value here, although HasProperty still reports the property as
    // present.
    if (p == it->second.properties.end() || !p->second) return {};
    // The getter runs on each call, so the value is the one at the time of asking and not at
    // registration.
    return p->second();
}

void GameTypeRegistry::RegisterStaticEvent(const std::string& typeName,
                                           const std::string& eventName, StaticEvent event) {
    Types()[typeName].events[eventName] = std::move(event);
}

bool GameTypeRegistry::HasStaticEvent(const std::string& typeName, const std::string& eventName) {
    auto it = Types().find(typeName);
    return it != Types().end() && it->second.events.count(eventName) > 0;
}

engine::EventToken GameTypeRegistry::Subscribe(const std::string& typeName,
                                               const std::string& eventName, Handler handler) {
    auto it = Types().find(typeName);
    if (it == Types().end()) return {};
    auto e = it->second.events.find(eventName);
    // Without an add function there is nothing to subscribe to, and the caller gets an empty
    // token; HasStaticEvent checks the name alone.
    if (e == it->second.events.end() || !e->second.add) return {};
    return e->second.add(std::move(handler));
}

bool GameTypeRegistry::Unsubscribe(const std::string& typeName, const std::string& eventName,
                                   engine::EventToken token) {
    auto it = Types().find(typeName);
    if (it == Types().end()) return false;
    auto e = it->second.events.find(eventName);
    if (e == it->second.events.end() || !e->second.remove) return false;
    // The token must come from Subscribe with the same two names, because it is handed to that
    // event's own remove function.
    return e->second.remove(token);
}
