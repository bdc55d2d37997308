#include "services/devtwins/cross_promotion_config.h"

#include "engine/content/settings_asset.h"
#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

ENGINE_REGISTER_SETTINGS(CrossPromotionConfig);

namespace {

constexpr const char* kSecret = "API_SECRET";

std::string s_secret;  // from the service settings

ENGINE_STATIC_RESET([] { s_secret.clear(); });

// Messages about a secret never quote what was written: a wrong kind of value may still be the
// secret.
void ReadSecret(engine::Fields& f, std::string* into, const char* ifSet) {
    if (f.mode() == engine::Fields::Mode::Write) {
        f.SetRaw(kSecret, sdk::ServiceRecords::kRedacted);
        return;
    }
    const engine::Json* value = f.Raw(kSecret);
    if (!value) return;
    if (!value->is_string()) {
        f.FieldError(kSecret, "expected a string");
        return;
    }
    const std::string& text = value->get_ref<const std::string&>();
    if (into)
        *into = text;
    else if (!text.empty())
        f.FieldError(kSecret, ifSet);
}

SDK_SETTINGS_SECTION("crossPromotion",
                     [](engine::Fields& f) { ReadSecret(f, &s_secret, nullptr); });

}  // namespace

void CrossPromotionConfig::Reflect(engine::Fields& f) {
    f.Field("API_KEY", API_KEY);
    // Read only to be refused: the record's own value comes from the settings.
    ReadSecret(f, nullptr,
               "a secret must not be authored in content; give it in the service settings' "
               "\"crossPromotion\" section");
    f.Field("BUILD", BUILD);
}

std::shared_ptr<CrossPromotionConfig> CrossPromotionConfig::Load(const std::string& path) {
    auto record = engine::SettingsAssets::Load<CrossPromotionConfig>(path);
    if (record) record->API_SECRET = s_secret;
    return record;
}
