#pragma once
// Stands where sign-in would be: a ready flag, no user, an event nothing raises.
#include <functional>
#include <optional>

#include "engine/core/event.h"

// A signed-in user; empty, as nobody signs in.
struct FirebaseUser {};

class FirebaseAuthManager {
public:
    void Initialize() { SetIsInited(true); }
    static bool IsInited();
    static void SetIsInited(bool value);
    static const std::optional<FirebaseUser>& User();
    static void SetUser(std::optional<FirebaseUser> user);
    static engine::Event<const FirebaseUser&>& AuthenticationResulted();
};
