#pragma once
// Stands where sign-in would be: a ready flag, no user, an event nothing raises.
#include "services/boot/firebase_auth_stub.h"

class FirebaseAuthManager final : public FirebaseAuthStub {
public:
    FirebaseAuthManager();
};
