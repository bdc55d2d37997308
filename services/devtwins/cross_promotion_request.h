/*
 * Declares plain value records for the outgoing side of the exchange. A common action holds a type
 * and a meta block; a request adds a placement to it, and a click adds data made of a request id,
 * a strategy and a campaign. Records can be made empty and filled by reading, or made complete
 * through a constructor and then written, both through Reflect.
 */
#pragma once
// What the game would send a promotion server: a request for a promotion at a placement, and
// the click on one it showed. Each record is made from all its fields in the order listed; the
// field names are the keys of the exchange (each record's Reflect list reads and writes them).
#include <cstdint>
#include <string>

#include "engine/content/reflect.h"

// Describes the device, the app and the session an action comes from. The member order matches the
// constructor's parameters and the Reflect list, so a new field belongs at the same place in all
// three.
struct CrossPromotionActionMeta {
    std::string udid;
    std::string platform;
    std::string advertising_id;
    std::string bundle_id;
    // The numbers need their zero: the defaulted constructor would otherwise leave them
    // indeterminate, while the strings start out empty by themselves.
    int session_id = 0;
    std::string sdk_version;
    std::string os_version;
    std::string device;
    std::string connection_type;
    std::string app_version;
    int app_build = 0;
    std::string engine_version;
    // Needs 64 bits: a value such as 1700000000123, used in the tests, is far above 2147483647,
    // the largest 32-bit int.
    int64_t client_ts = 0;

    CrossPromotionActionMeta() = default;
    CrossPromotionActionMeta(std::string udid, std::string platform, std::string advertising_id,
                             std::string bundle_id, int session_id, std::string sdk_version,
                             std::string os_version, std::string device,
                             std::string connection_type, std::string app_version, int app_build,
                             std::string engine_version, int64_t client_ts);
    // What changes between two requests of one run.
    void SetValues(int session_id, const std::string& connection_type, int64_t client_ts);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionActionStrategy {
    std::string id;
    std::string version;

    CrossPromotionActionStrategy() = default;
    CrossPromotionActionStrategy(std::string id, std::string version);
    void SetData(const std::string& id, const std::string& version);

    void Reflect(engine::Fields& f);
};

// Has the same shape as the strategy but is a type of its own, so a named strategy can't be passed
// where a campaign is wanted.
struct CrossPromotionActionCampaign {
    std::string id;
    std::string version;

    CrossPromotionActionCampaign() = default;
    CrossPromotionActionCampaign(std::string id, std::string version);
    void SetData(const std::string& id, const std::string& version);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionActionPlacement {
    std::string placement_type;

    CrossPromotionActionPlacement() = default;
    // Explicit, so a bare string does not silently turn into a placement.
    explicit CrossPromotionActionPlacement(std::string placement_type);

    void Reflect(engine::Fields& f);
};

// Holds its strategy and campaign by value, so copying the data copies them too and later SetData
// calls touch one copy only.
struct CrossPromotionActionData {
    std::string req_id;
    CrossPromotionActionStrategy strategy;
    CrossPromotionActionCampaign campaign;

    CrossPromotionActionData() = default;
    CrossPromotionActionData(std::string req_id, CrossPromotionActionStrategy strategy,
                             CrossPromotionActionCampaign campaign);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionAction {
    std::string type;
    CrossPromotionActionMeta meta;

    CrossPromotionAction() = default;
    CrossPromotionAction(std::string type, CrossPromotionActionMeta meta);
    // Virtual so that a request or click may be deleted through a pointer to the base.
    virtual ~CrossPromotionAction() = default;

    // Virtual so that code holding a reference to the base still reaches the full list of the
    // derived record. Copying into a plain CrossPromotionAction loses the derived field.
    virtual void Reflect(engine::Fields& f);
};

struct CrossPromotionRequestAction : CrossPromotionAction {
    CrossPromotionActionPlacement placement;

    CrossPromotionRequestAction() = default;
    CrossPromotionRequestAction(std::string type, CrossPromotionActionMeta meta,
                                CrossPromotionActionPlacement placement);

    void Reflect(engine::Fields& f) override;
};

struct CrossPromotionClickAction : CrossPromotionAction {
    CrossPromotionActionData data;

    CrossPromotionClickAction() = default;
    CrossPromotionClickAction(std::string type, CrossPromotionActionMeta meta,
                              CrossPromotionActionData data);

    void Reflect(engine::Fields& f) override;
};
