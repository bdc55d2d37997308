#pragma once
// The document store, as the root holds it: the production stub or its development twin.
// Document requests are a class operation of each (GetDocumentFromFireStore).
class IFirestoreManager {
public:
    virtual ~IFirestoreManager() = default;
    virtual void Initialize() = 0;
};
