/*
 * Lays out the placeholder banner by turning the requested position and size into anchors, pivot
 * and size of its strip. Corner gives the point of the screen to hold on to, DimensionsOf gives
 * the size, and Place applies both and writes the label.
 */
#include "sdk/mediation/stand_in_banner.h"

namespace sdk {
namespace {

// The strip's corner of the screen: its anchor and its pivot alike.
engine::Vector2 Corner(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return {0, 1};
        case BannerPosition::TopCenter:
            return {0.5f, 1};
        case BannerPosition::TopRight:
            return {1, 1};
        case BannerPosition::Centered:
            return {0.5f, 0.5f};
        case BannerPosition::BottomLeft:
            return {0, 0};
        case BannerPosition::BottomCenter:
            return {0.5f, 0};
        case BannerPosition::BottomRight:
            return {1, 0};
    }
    // Reached just by a value outside the cases above, which is then placed at the bottom centre.
    return {0.5f, 0};
}

struct Dimensions {
    float width;  // below 0: the screen's width
    float height;
};

Dimensions DimensionsOf(BannerSize size) {
    switch (size) {
        case BannerSize::Width300Height250:
            return {300, 250};
        case BannerSize::Width320Height50:
            return {320, 50};
        case BannerSize::Width336Height280:
            return {336, 280};
        case BannerSize::Width468Height60:
            return {468, 60};
        case BannerSize::Width728Height90:
            return {728, 90};
        case BannerSize::Width970Height90:
            return {970, 90};
        case BannerSize::Width970Height250:
            return {970, 250};
        case BannerSize::ScreenWidthHeight50:
            return {-1, 50};
        case BannerSize::ScreenWidthHeight90:
            return {-1, 90};
        case BannerSize::ScreenWidthHeight250:
            return {-1, 250};
        case BannerSize::ScreenWidthHeight280:
            return {-1, 280};
    }
    // A size outside the cases above gets 320 by 50.
    return {320, 50};
}

}  // namespace

ENGINE_REGISTER_COMPONENT(StandInBanner);

void StandInBanner::Reflect(engine::Fields& f) {
    f.Field("_strip", _strip);
    f.Field("_label", _label);
}

void StandInBanner::Place(const std::string& adUnitId, BannerPosition position, BannerSize size) {
    if (_label) _label->set_text("Banner ad - " + adUnitId);
    if (!_strip) return;
    const engine::Vector2 corner = Corner(position);
    const Dimensions d = DimensionsOf(size);
    if (d.width < 0) {
        // Anchored from 0 to 1 across, the strip takes its parent's width; the size delta is added
        // to that, so 0 means exactly as wide.
        _strip->set_anchorMin({0, corner.y});
        _strip->set_anchorMax({1, corner.y});
        _strip->set_sizeDelta({0, d.height});
    } else {
        // With both anchors on one point the size delta is the size itself.
        _strip->set_anchorMin(corner);
        _strip->set_anchorMax(corner);
        _strip->set_sizeDelta({d.width, d.height});
    }
    // Pivot and anchor are the same point, so a zero offset sets the strip flush with its edge: at
    // TopCenter it hangs down from the top.
    _strip->set_pivot(corner);
    _strip->set_anchoredPosition({0, 0});
}

}  // namespace sdk
