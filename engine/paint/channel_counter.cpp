/*
 * Tracks how full one channel of a painted image is. Recount copies the channel's bytes into seen_
 * and sums them; OnChanged reads a dab's rectangle again, adds the differences to the sum and
 * refreshes the copy. The ratio is worked out on request from the sum and the full-scale total.
 */
#include "engine/paint/channel_counter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ChannelCounter);

void ChannelCounter::Reflect(Fields& f) {
    f.Field("_paintable", _paintable);
    f.Field("_channel", _channel);
}

float ChannelCounter::ratio() const {
    // Two texels reading 255 and 0 give 255 / 510 = 0.5. Without an image the total is 0, and the
    // check avoids dividing by it.
    return full_ > 0 ? float(double(sum_) / double(full_)) : 0.f;
}

uint8_t ChannelCounter::Read(const Color32& c) const {
    switch (_channel) {
        case MaskChannel::Red:
            return c.r;
        case MaskChannel::Green:
            return c.g;
        case MaskChannel::Blue:
            return c.b;
        case MaskChannel::Alpha:
            break;
    }
    return c.a;
}

void ChannelCounter::Recount() {
    Paintable* p = _paintable.get();
    if (!p) {
        seen_.clear();
        sum_ = full_ = 0;
        return;
    }
    const auto& px = p->texture()->pixels();
    seen_.resize(px.size());
    int64_t sum = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        seen_[i] = Read(px[i]);
        sum += seen_[i];
    }
    sum_ = sum;
    full_ = int64_t(px.size()) * 255;
}

void ChannelCounter::OnChanged(const PaintRect& rect) {
    Paintable* p = _paintable.get();
    if (!p || seen_.empty()) return;
    const auto& pixels = p->texture()->pixels();
    // The image changed size, so the stored bytes no longer line up with its texels and a full
    // recount replaces the update.
    if (seen_.size() != pixels.size()) {
        Recount();
        OnUpdated.Raise();
        return;
    }
    const int w = p->width();
    const Color32* px = pixels.data();
    uint8_t* seen = seen_.data();
    int64_t delta = 0;
    for (int y = rect.yMin; y < rect.yMax; ++y) {
        const size_t row = size_t(y) * w;
        for (int x = rect.xMin; x < rect.xMax; ++x) {
            const size_t i = row + x;
            const uint8_t v = Read(px[i]);
            // Needs the old byte, so it must come before the copy is overwritten: a texel going
            // from 200 to 50 adds -150.
            delta += int(v) - int(seen[i]);
            seen[i] = v;
        }
    }
    if (delta == 0) return;
    sum_ += delta;
    OnUpdated.Raise();
}

void ChannelCounter::Subscribe() {
    Unsubscribe();
    if (Paintable* p = _paintable.get()) {
        p->Changed.Add(this, &ChannelCounter::OnChanged);
        subscribed_ = Ref<Paintable>(p);
    }
}

void ChannelCounter::Unsubscribe() {
    if (Paintable* p = subscribed_.get()) p->Changed.Remove(this, &ChannelCounter::OnChanged);
    subscribed_.reset();
}

void ChannelCounter::OnEnable() {
    // Subscribing first drops any earlier subscription, so SetPaintable can call this while
    // enabled without leaving a handler on the old paintable.
    Subscribe();
    Recount();
}

void ChannelCounter::OnDisable() {
    Unsubscribe();
}

void ChannelCounter::SetPaintable(Paintable* p) {
    _paintable = Ref<Paintable>(p);
    if (isActiveAndEnabled()) OnEnable();
}

void ChannelCounter::SetChannel(MaskChannel channel) {
    _channel = channel;
    if (isActiveAndEnabled()) Recount();
}

}  // namespace engine
