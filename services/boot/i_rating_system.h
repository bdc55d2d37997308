#pragma once
// The store-rating service.
class IRatingSystem {
public:
    virtual ~IRatingSystem() = default;
    // Starts the store's review request and returns at once.
    virtual void Rate() = 0;
    virtual void OpenRatePage() = 0;
};
