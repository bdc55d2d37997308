#pragma once
// The plain strip behind the banner ad. It stays hidden until a banner loads, so players who
// never get a banner never see an empty strip, and once shown it stays for as long as it lives:
// a banner hidden or destroyed later leaves it up. It hears loads only while enabled; a load it
// missed is not made up for, it waits for the next one.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class BannerBackground : public engine::Script {
    ENGINE_COMPONENT(BannerBackground)
public:
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    engine::Image* image() const { return backgroundImage.get(); }

    engine::Color backgroundColor = engine::Color::White();

private:
    void OnBannerLoaded(const std::string& adUnitId, float height);

    engine::Ref<engine::RectTransform> backgroundImageTransform;
    engine::Ref<engine::Image> backgroundImage;
};
