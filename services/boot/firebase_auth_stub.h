#pragma once
// What the sign-in stub does, over class-wide state that each class built on it owns, so the
// production stub and its development twin behave alike and still keep their flags apart.
#include "services/boot/i_firebase_auth_manager.h"

class FirebaseAuthStub : public IFirebaseAuthManager {
public:
    struct State {
        bool isInited = false;
        std::optional<FirebaseUser> user;
        engine::Event<const FirebaseUser&> authenticationResulted;
        void Reset();
    };

    void Initialize() override { SetIsInited(true); }
    bool IsInited() const override;
    void SetIsInited(bool value) override;
    const std::optional<FirebaseUser>& User() const override;
    void SetUser(std::optional<FirebaseUser> user) override;
    engine::Event<const FirebaseUser&>& AuthenticationResulted() override;

protected:
    explicit FirebaseAuthStub(State& state) : state_(&state) {}

private:
    State* state_;
};
