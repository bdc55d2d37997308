#pragma once
// The placeholder strip of a banner of the mediation stand-in: the requested size at the
// requested place on the screen, naming its ad unit. It takes no press: taps reach what is under
// it, as they reach the game around a real banner.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/mediation/mediation.h"

namespace sdk {

class StandInBanner : public engine::Script {
    ENGINE_COMPONENT(StandInBanner)
public:
    void Place(const std::string& adUnitId, BannerPosition position, BannerSize size);

    void Reflect(engine::Fields& f) override;

    engine::Ref<engine::RectTransform> _strip;
    engine::Ref<engine::Text> _label;
};

}  // namespace sdk
