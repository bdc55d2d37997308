#pragma once
// Stands where messaging would be; nothing calls it.
class FCMManager {
public:
    void Initialize() {}
};
