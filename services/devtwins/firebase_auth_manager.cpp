#include "services/devtwins/firebase_auth_manager.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
struct State {
    bool isInited = false;
    std::optional<FirebaseUser> user;
};
State s_state;
engine::Event<const FirebaseUser&> s_authenticationResulted;
ENGINE_STATIC_RESET([] {
    s_state = State{};
    s_authenticationResulted.Clear();
});
}  // namespace

bool FirebaseAuthManager::IsInited() const {
    return s_state.isInited;
}
void FirebaseAuthManager::SetIsInited(bool value) {
    s_state.isInited = value;
}
const std::optional<FirebaseUser>& FirebaseAuthManager::User() const {
    return s_state.user;
}
void FirebaseAuthManager::SetUser(std::optional<FirebaseUser> user) {
    s_state.user = user;
}
engine::Event<const FirebaseUser&>& FirebaseAuthManager::AuthenticationResulted() {
    return s_authenticationResulted;
}

}  // namespace Development
