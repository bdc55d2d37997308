/*
 * Builds the records of a promotion server's answer and maps them to and from JSON. Fill and error
 * answers share a status and a request id and add their own fields in the same flat object, while
 * project, campaign and strategy become nested objects. The class to read into is chosen by the
 * caller, as nothing here looks at the status.
 */
#include "services/devtwins/cross_promotion_response.h"

#include <utility>

CrossPromotionResponse::CrossPromotionResponse(std::string status, std::string req_id)
    : status(std::move(status)), req_id(std::move(req_id)) {}

void CrossPromotionResponse::Reflect(engine::Fields& f) {
    f.Field("status", status);
    f.Field("req_id", req_id);
}

// Both parameters are strings, so the order matters: the store address first, then the bundle id.
CrossPromotionResponseProject::CrossPromotionResponseProject(std::string store_url,
                                                             std::string bundle_id)
    : store_url(std::move(store_url)), bundle_id(std::move(bundle_id)) {}

void CrossPromotionResponseProject::Reflect(engine::Fields& f) {
    f.Field("store_url", store_url);
    f.Field("bundle_id", bundle_id);
}

CrossPromotionResponseCampaign::CrossPromotionResponseCampaign(std::string id, std::string version,
                                                               std::string image_url)
    : id(std::move(id)), version(std::move(version)), image_url(std::move(image_url)) {}

// Unlike the campaign of a click, this one also carries image_url, so the two types are not
// interchangeable.
void CrossPromotionResponseCampaign::Reflect(engine::Fields& f) {
    f.Field("id", id);
    f.Field("version", version);
    f.Field("image_url", image_url);
}

CrossPromotionResponseStrategy::CrossPromotionResponseStrategy(std::string id, std::string version)
    : id(std::move(id)), version(std::move(version)) {}

void CrossPromotionResponseStrategy::Reflect(engine::Fields& f) {
    f.Field("id", id);
    f.Field("version", version);
}

// The first two arguments go to the base class and the other three to members, which are
// initialized in the order the class declares them.
CrossPromotionFillResponse::CrossPromotionFillResponse(std::string status, std::string req_id,
                                                       CrossPromotionResponseProject project,
                                                       CrossPromotionResponseCampaign campaign,
                                                       CrossPromotionResponseStrategy strategy)
    : CrossPromotionResponse(std::move(status), std::move(req_id)),
      project(std::move(project)),
      campaign(std::move(campaign)),
      strategy(std::move(strategy)) {}

// Calls the base list first to include status and req_id; dropping the call would leave both
// unread in a reply.
void CrossPromotionFillResponse::Reflect(engine::Fields& f) {
    CrossPromotionResponse::Reflect(f);
    f.Field("project", project);
    f.Field("campaign", campaign);
    f.Field("strategy", strategy);
}

CrossPromotionErrorResponse::CrossPromotionErrorResponse(std::string status, std::string req_id,
                                                         std::string code, std::string message)
    : CrossPromotionResponse(std::move(status), std::move(req_id)),
      code(std::move(code)),
      message(std::move(message)) {}

// Writes for example status "error", req_id "req-8", code "404" and message "no fill" at one
// level, without a nested error object.
void CrossPromotionErrorResponse::Reflect(engine::Fields& f) {
    CrossPromotionResponse::Reflect(f);
    f.Field("code", code);
    f.Field("message", message);
}

// Moving the shared pointer hands over the caller's share without touching the reference count.
// There is no Reflect for this record, so it has no JSON form.
CrossPromotionResult::CrossPromotionResult(std::shared_ptr<engine::Texture2D> texture,
                                           CrossPromotionFillResponse response, bool showed)
    : texture(std::move(texture)), response(std::move(response)), showed(showed) {}
