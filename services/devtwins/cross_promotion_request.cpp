/*
 * Builds the records of the outgoing exchange and maps them to JSON. Constructors take strings and
 * nested records by value and move them into the members, so a caller can hand over temporaries
 * without a further copy. Each Reflect names its keys once for both directions, and a nested
 * record is passed as a single field, which makes it an object under its key. The request and
 * click records add their own field to those of the common action.
 */
#include "services/devtwins/cross_promotion_request.h"

#include <utility>

// Parameters and members share their names: in each initializer the name outside the parentheses
// is the member and the one inside is the parameter. Nine of the parameters are strings, so two
// swapped by a caller still compile.
CrossPromotionActionMeta::CrossPromotionActionMeta(std::string udid, std::string platform,
                                                   std::string advertising_id,
                                                   std::string bundle_id, int session_id,
                                                   std::string sdk_version, std::string os_version,
                                                   std::string device, std::string connection_type,
                                                   std::string app_version, int app_build,
                                                   std::string engine_version, int64_t client_ts)
    : udid(std::move(udid)),
      platform(std::move(platform)),
      advertising_id(std::move(advertising_id)),
      bundle_id(std::move(bundle_id)),
      session_id(session_id),
      sdk_version(std::move(sdk_version)),
      os_version(std::move(os_version)),
      device(std::move(device)),
      connection_type(std::move(connection_type)),
      app_version(std::move(app_version)),
      app_build(app_build),
      engine_version(std::move(engine_version)),
      client_ts(client_ts) {}

// The trailing underscores keep the parameters apart from the members; with equal names the
// assignments would just set each parameter to itself. The ten fields not named here keep their
// values.
void CrossPromotionActionMeta::SetValues(int session_id_, const std::string& connection_type_,
                                         int64_t client_ts_) {
    session_id = session_id_;
    connection_type = connection_type_;
    client_ts = client_ts_;
}

// The quoted keys are what the other side sees, so a member may be renamed freely but a key may
// not. A new member needs a line here, or it is neither read nor written.
void CrossPromotionActionMeta::Reflect(engine::Fields& f) {
    f.Field("udid", udid);
    f.Field("platform", platform);
    f.Field("advertising_id", advertising_id);
    f.Field("bundle_id", bundle_id);
    f.Field("session_id", session_id);
    f.Field("sdk_version", sdk_version);
    f.Field("os_version", os_version);
    f.Field("device", device);
    f.Field("connection_type", connection_type);
    f.Field("app_version", app_version);
    f.Field("app_build", app_build);
    f.Field("engine_version", engine_version);
    f.Field("client_ts", client_ts);
}

CrossPromotionActionStrategy::CrossPromotionActionStrategy(std::string id, std::string version)
    : id(std::move(id)), version(std::move(version)) {}

// Replaces both parts together, so a new id is not left with the version of the old one.
void CrossPromotionActionStrategy::SetData(const std::string& id_, const std::string& version_) {
    id = id_;
    version = version_;
}

void CrossPromotionActionStrategy::Reflect(engine::Fields& f) {
    f.Field("id", id);
    f.Field("version", version);
}

CrossPromotionActionCampaign::CrossPromotionActionCampaign(std::string id, std::string version)
    : id(std::move(id)), version(std::move(version)) {}

// Works on this record alone: in a click's data the strategy and req_id stay as they were.
void CrossPromotionActionCampaign::SetData(const std::string& id_, const std::string& version_) {
    id = id_;
    version = version_;
}

void CrossPromotionActionCampaign::Reflect(engine::Fields& f) {
    f.Field("id", id);
    f.Field("version", version);
}

CrossPromotionActionPlacement::CrossPromotionActionPlacement(std::string placement_type)
    : placement_type(std::move(placement_type)) {}

void CrossPromotionActionPlacement::Reflect(engine::Fields& f) {
    f.Field("placement_type", placement_type);
}

// Strategy comes before campaign. With braced pairs, as in {"s1", "1"}, {"c1", "2"}, only the
// position tells them apart, because both types are made from two strings.
CrossPromotionActionData::CrossPromotionActionData(std::string req_id,
                                                   CrossPromotionActionStrategy strategy,
                                                   CrossPromotionActionCampaign campaign)
    : req_id(std::move(req_id)), strategy(std::move(strategy)), campaign(std::move(campaign)) {}

// The nested records run their own lists, giving for example {"req_id": "req-7", "strategy":
// {"id": "s1", "version": "1"}, ...}.
void CrossPromotionActionData::Reflect(engine::Fields& f) {
    f.Field("req_id", req_id);
    f.Field("strategy", strategy);
    f.Field("campaign", campaign);
}

CrossPromotionAction::CrossPromotionAction(std::string type, CrossPromotionActionMeta meta)
    : type(std::move(type)), meta(std::move(meta)) {}

void CrossPromotionAction::Reflect(engine::Fields& f) {
    f.Field("type", type);
    f.Field("meta", meta);
}

// The type text comes from the caller; the class does not set or check it.
CrossPromotionRequestAction::CrossPromotionRequestAction(std::string type,
                                                         CrossPromotionActionMeta meta,
                                                         CrossPromotionActionPlacement placement)
    : CrossPromotionAction(std::move(type), std::move(meta)), placement(std::move(placement)) {}

void CrossPromotionRequestAction::Reflect(engine::Fields& f) {
    // The base list runs on the same Fields, so type and meta land beside placement in one object.
    // Without this call both would be missing from the JSON and ignored on reading.
    CrossPromotionAction::Reflect(f);
    f.Field("placement", placement);
}

CrossPromotionClickAction::CrossPromotionClickAction(std::string type,
                                                     CrossPromotionActionMeta meta,
                                                     CrossPromotionActionData data)
    : CrossPromotionAction(std::move(type), std::move(meta)), data(std::move(data)) {}

void CrossPromotionClickAction::Reflect(engine::Fields& f) {
    // As with the request, the common fields must be visited here explicitly, since an override
    // replaces the base version.
    CrossPromotionAction::Reflect(f);
    f.Field("data", data);
}
