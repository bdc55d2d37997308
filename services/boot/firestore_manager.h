#pragma once
// Stands where the document store would be: a request is passed on (and recorded) but never
// answered, so its callback never runs.
#include <functional>
#include <string>

#include "services/boot/i_firestore_manager.h"

class FirestoreManager final : public IFirestoreManager {
public:
    void Initialize() override {}
    static void GetDocumentFromFireStore(const std::string& collection, const std::string& document,
                                         const std::string& documentIdentifier,
                                         std::function<void(const std::string&)> onValuesReceived,
                                         bool forceServer = false);
};
