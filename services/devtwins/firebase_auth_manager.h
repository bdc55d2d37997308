#pragma once
// The sign-in twin: the production stub's behaviour over state of its own (class-wide): a ready
// flag, no user, an event nothing raises.
#include "services/boot/firebase_auth_stub.h"

namespace Development {

class FirebaseAuthManager final : public FirebaseAuthStub {
public:
    FirebaseAuthManager();
};

}  // namespace Development
