/*
 * Implements the sign-in stub as plain reads and writes of the State its subclass hands over, so
 * instances given the same State share one flag, user and event.
 */
#include "services/boot/firebase_auth_stub.h"

void FirebaseAuthStub::State::Reset() {
    isInited = false;
    user.reset();
    // Handlers go too, so a subscriber must add itself again after a reset.
    authenticationResulted.Clear();
}

bool FirebaseAuthStub::IsInited() const {
    return state_->isInited;
}
void FirebaseAuthStub::SetIsInited(bool value) {
    state_->isInited = value;
}
const std::optional<FirebaseUser>& FirebaseAuthStub::User() const {
    return state_->user;
}
void FirebaseAuthStub::SetUser(std::optional<FirebaseUser> user) {
    state_->user = user;
}
engine::Event<const FirebaseUser&>& FirebaseAuthStub::AuthenticationResulted() {
    return state_->authenticationResulted;
}
