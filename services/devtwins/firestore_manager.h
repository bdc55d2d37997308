#pragma once
// The document-store twin: nothing is requested and no callback ever runs.
#include <functional>
#include <string>

#include "services/boot/i_firestore_manager.h"

namespace Development {

class FirestoreManager final : public IFirestoreManager {
public:
    void Initialize() override {}
    static void GetDocumentFromFireStore(const std::string&, const std::string&, const std::string&,
                                         std::function<void(const std::string&)>, bool = false) {}
};

}  // namespace Development
