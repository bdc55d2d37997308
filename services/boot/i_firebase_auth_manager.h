#pragma once
// Sign-in, as the root holds it: the production stub or its development twin. Each class keeps
// its state class-wide, so every object of one class reads the same flag and user.
#include <optional>

#include "engine/core/event.h"

// A signed-in user; empty, as nobody signs in.
struct FirebaseUser {};

class IFirebaseAuthManager {
public:
    virtual ~IFirebaseAuthManager() = default;
    virtual void Initialize() = 0;
    virtual bool IsInited() const = 0;
    virtual void SetIsInited(bool value) = 0;
    virtual const std::optional<FirebaseUser>& User() const = 0;
    virtual void SetUser(std::optional<FirebaseUser> user) = 0;
    virtual engine::Event<const FirebaseUser&>& AuthenticationResulted() = 0;
};
