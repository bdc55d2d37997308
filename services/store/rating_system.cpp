/*
 * Runs a store review as a coroutine on the stored root object: request a flow, wait, launch that
 * flow, wait again. Each store callback fills a shared answer, and the coroutine polls its done
 * flag through WaitUntil, so an answer may come on a later frame.
 */
#include "services/store/rating_system.h"

#include <memory>

#include "engine/core/application.h"
#include "sdk/store/store.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"

namespace {

constexpr const char* kTag = "RatingSystem";

// Serves both steps; the launch fills only done and error.
struct RequestAnswer {
    bool done = false;
    sdk::StoreErrorCode error = sdk::StoreErrorCode::NoError;
    sdk::ReviewFlow flow;
};

}  // namespace

void RatingSystem::Rate() {
    Bramblecast* root = Bramblecast::Stored();
    if (!root) {
        BC_LOG(kTag, "no root object to run the review on");
        return;
    }
    root->StartCoroutine(ReviewRoutine());
}

engine::Routine RatingSystem::ReviewRoutine() {
    // Shared between the callback and the routine, so a late callback still writes to live memory
    // if the routine is gone.
    auto request = std::make_shared<RequestAnswer>();
    sdk::ReviewClient::RequestReviewFlow(
        [request](sdk::StoreErrorCode error, sdk::ReviewFlow flow) {
            request->done = true;
            request->error = error;
            request->flow = flow;
        });
    auto requested = [request] { return request->done; };
    co_await engine::WaitUntil(requested);
    if (request->error != sdk::StoreErrorCode::NoError) {
        BramblecastLogger::LogError(kTag, sdk::ToString(request->error));
        co_return;
    }

    auto launch = std::make_shared<RequestAnswer>();
    sdk::ReviewClient::LaunchReviewFlow(request->flow, [launch](sdk::StoreErrorCode error) {
        launch->done = true;
        launch->error = error;
    });
    auto ended = [launch] { return launch->done; };
    co_await engine::WaitUntil(ended);
    if (launch->error != sdk::StoreErrorCode::NoError)
        BramblecastLogger::LogError(kTag, sdk::ToString(launch->error));
}

void RatingSystem::OpenRatePage() {
    sdk::Store::OpenLink("store://details?id=" + engine::Application::identifier() + "&reviewId=0");
}
