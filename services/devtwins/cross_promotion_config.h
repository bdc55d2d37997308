#pragma once
// The cross-promotion settings asset (content/services/cross_promotion_config.json).
//
// API_SECRET is never authored: content ships inside the client, where anyone can read it. The
// content keeps it empty (a non-empty one is a content problem, reported by --check-content
// and, at load, logged and dropped); a run gives it in the service settings' "crossPromotion"
// section, and Load puts it in the record. Every dump of the record through its field table
// (LogAllFields, GetFieldValues, any JSON written from it) shows it as "<redacted>".
#include <memory>
#include <string>

#include "engine/content/reflect.h"

class CrossPromotionConfig {
public:
    static constexpr const char* kSettingsName = "CrossPromotionConfig";

    std::string API_KEY;
    std::string API_SECRET;
    int BUILD = 0;

    void Reflect(engine::Fields& f);

    // The record at a content path with the secret of the service settings (empty when they
    // give none); nullptr when the file can't be read.
    static std::shared_ptr<CrossPromotionConfig> Load(const std::string& path);
};
