/*
 * Turns the ad manager's banner-loaded event into a visible strip: Awake looks up the image, Start
 * hides and tints it, and a load heard while the component is enabled switches it on.
 */
#include "services/ads/banner_background.h"

#include "engine/core/game_object.h"
#include "services/ads/i_ad_manager.h"
#include "services/boot/bramblecast.h"

ENGINE_REGISTER_COMPONENT(BannerBackground);

void BannerBackground::Reflect(engine::Fields& f) {
    f.Field("backgroundColor", backgroundColor);
}

void BannerBackground::Awake() {
    backgroundImageTransform = gameObject()->GetComponent<engine::RectTransform>();
    backgroundImage = gameObject()->GetComponent<engine::Image>();
}

void BannerBackground::OnEnable() {
    Bramblecast::AdManager().OnBannerLoadedEvent.Add(this, &BannerBackground::OnBannerLoaded);
}

void BannerBackground::OnDisable() {
    Bramblecast::AdManager().OnBannerLoadedEvent.Remove(this, &BannerBackground::OnBannerLoaded);
}

void BannerBackground::Start() {
    // Without an Image on the object, the component stays attached and does nothing.
    if (!backgroundImage) return;
    backgroundImage->set_enabled(false);
    backgroundImage->set_color(backgroundColor);
}

void BannerBackground::OnBannerLoaded(const std::string&, float) {
    if (backgroundImage) backgroundImage->set_enabled(true);
}
