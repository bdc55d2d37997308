/*
 * Forwards a document request to sdk::DocumentStore and moves the callback along; being static, it
 * needs no manager instance.
 */
#include "services/boot/firestore_manager.h"

#include "sdk/firebase/firebase.h"

void FirestoreManager::GetDocumentFromFireStore(
    const std::string& collection, const std::string& document,
    const std::string& documentIdentifier, std::function<void(const std::string&)> onValuesReceived,
    bool forceServer) {
    sdk::DocumentStore::Request(collection, document, documentIdentifier, forceServer,
                                std::move(onValuesReceived));
}
