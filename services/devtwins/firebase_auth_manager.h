#pragma once
// The sign-in twin: the production stub's behaviour over state of its own (class-wide): a ready
// flag, no user, an event nothing raises.
#include "services/boot/i_firebase_auth_manager.h"

namespace Development {

class FirebaseAuthManager final : public IFirebaseAuthManager {
public:
    void Initialize() override { SetIsInited(true); }
    bool IsInited() const override;
    void SetIsInited(bool value) override;
    const std::optional<FirebaseUser>& User() const override;
    void SetUser(std::optional<FirebaseUser> user) override;
    engine::Event<const FirebaseUser&>& AuthenticationResulted() override;
};

}  // namespace Development
