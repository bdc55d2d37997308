/*
 * Builds the store link from the running application's identifier and hands it to the system to
 * open; a rating request and the rate page take the same path.
 */
#include "services/devtwins/rating_system.h"

#include "engine/core/application.h"

namespace Development {

std::string RatingSystem::RatePageURL() {
    return "store://details?id=" + engine::Application::identifier();
}

void RatingSystem::Rate() {
    engine::Application::OpenURL(RatePageURL());
}

void RatingSystem::OpenRatePage() {
    engine::Application::OpenURL(RatePageURL());
}

}  // namespace Development
