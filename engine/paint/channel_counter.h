#pragma once
// The share 0..1 of one channel of a paintable's image (the alpha by default): the sum of the
// channel over every texel, as a share of full scale everywhere.
//
// Rules the code keeps:
// - The sum is kept up to date from the rectangles of the dabs, through a copy of the channel's
//   bytes; the whole image is summed only when the counter is enabled or its channel changes.
// - A disabled counter holds the ratio it had and ignores dabs; one never enabled reads 0.
// - OnUpdated is raised after every dab that changed the sum.
#include <cstdint>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/paint/paint_mask.h"
#include "engine/paint/paintable.h"

namespace engine {

class ChannelCounter : public Behaviour {
    ENGINE_COMPONENT(ChannelCounter)
public:
    float ratio() const;
    Event<> OnUpdated;

    Paintable* paintable() const { return _paintable.get(); }
    void SetPaintable(Paintable* p);
    MaskChannel channel() const { return _channel; }
    void SetChannel(MaskChannel channel);
    // Sums the whole image again (enabling does it).
    void Recount();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChanged(const PaintRect& rect);
    uint8_t Read(const Color32& c) const;
    void Subscribe();
    void Unsubscribe();

    Ref<Paintable> _paintable;
    MaskChannel _channel = MaskChannel::Alpha;

    int64_t sum_ = 0;
    int64_t full_ = 0;  // 255 per texel
    std::vector<uint8_t> seen_;
    Ref<Paintable> subscribed_;
};

}  // namespace engine
