#pragma once
// What a promotion server would answer: a fill (the project to promote, its campaign and the
// strategy that chose it) or an error, and what the game keeps of a fill once its image is
// loaded. Each record is made from all its fields in the order listed; the field names are the
// keys of the exchange.
#include <memory>
#include <string>

#include "engine/content/reflect.h"
#include "engine/render/texture.h"

struct CrossPromotionResponse {
    std::string status;
    std::string req_id;

    CrossPromotionResponse() = default;
    CrossPromotionResponse(std::string status, std::string req_id);
    virtual ~CrossPromotionResponse() = default;

    virtual void Reflect(engine::Fields& f);
};

struct CrossPromotionResponseProject {
    std::string store_url;
    std::string bundle_id;

    CrossPromotionResponseProject() = default;
    CrossPromotionResponseProject(std::string store_url, std::string bundle_id);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionResponseCampaign {
    std::string id;
    std::string version;
    std::string image_url;

    CrossPromotionResponseCampaign() = default;
    CrossPromotionResponseCampaign(std::string id, std::string version, std::string image_url);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionResponseStrategy {
    std::string id;
    std::string version;

    CrossPromotionResponseStrategy() = default;
    CrossPromotionResponseStrategy(std::string id, std::string version);

    void Reflect(engine::Fields& f);
};

struct CrossPromotionFillResponse : CrossPromotionResponse {
    CrossPromotionResponseProject project;
    CrossPromotionResponseCampaign campaign;
    CrossPromotionResponseStrategy strategy;

    CrossPromotionFillResponse() = default;
    CrossPromotionFillResponse(std::string status, std::string req_id,
                               CrossPromotionResponseProject project,
                               CrossPromotionResponseCampaign campaign,
                               CrossPromotionResponseStrategy strategy);

    void Reflect(engine::Fields& f) override;
};

struct CrossPromotionErrorResponse : CrossPromotionResponse {
    std::string code;
    std::string message;

    CrossPromotionErrorResponse() = default;
    CrossPromotionErrorResponse(std::string status, std::string req_id, std::string code,
                                std::string message);

    void Reflect(engine::Fields& f) override;
};

// Not part of the exchange: the image is loaded from the campaign's image_url.
struct CrossPromotionResult {
    std::shared_ptr<engine::Texture2D> texture;
    CrossPromotionFillResponse response;
    bool showed = false;

    CrossPromotionResult() = default;
    CrossPromotionResult(std::shared_ptr<engine::Texture2D> texture,
                         CrossPromotionFillResponse response, bool showed);
};
