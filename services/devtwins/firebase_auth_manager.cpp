/*
 * Gives the base stub one file-wide state that instances share and the static reset clears.
 */
#include "services/devtwins/firebase_auth_manager.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
FirebaseAuthStub::State s_state;
ENGINE_STATIC_RESET([] { s_state.Reset(); });
}  // namespace

FirebaseAuthManager::FirebaseAuthManager() : FirebaseAuthStub(s_state) {}

}  // namespace Development
