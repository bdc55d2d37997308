#pragma once
// Stands where the document store would be: a request is passed on (and recorded) but never
// answered, so its callback never runs.
#include <functional>
#include <string>

class FirestoreManager {
public:
    void Initialize() {}
    static void GetDocumentFromFireStore(const std::string& collection, const std::string& document,
                                         const std::string& documentIdentifier,
                                         std::function<void(const std::string&)> onValuesReceived,
                                         bool forceServer = false);
};
