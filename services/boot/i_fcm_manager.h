#pragma once
// Messaging, as the root holds it: the production stub or its development twin.
class IFCMManager {
public:
    virtual ~IFCMManager() = default;
    virtual void Initialize() = 0;
};
