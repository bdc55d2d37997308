/*
 * Keeps a running number of masked texels that differ from a reference colour. Recount builds the
 * baseline: lookup tables for the tolerance, the mask's bytes and one flag per texel. OnChanged
 * then compares a dab's rectangle with those flags and adjusts the count by the difference.
 * Enabling subscribes and recounts, and the setters recount while the counter is enabled.
 */
#include "engine/paint/change_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

ENGINE_REGISTER_COMPONENT(ChangeCounter);

void ChangeCounter::Reflect(Fields& f) {
    f.Field("_paintable", _paintable);
    f.Field("_mask", _mask);
    f.Field("_referenceColor", _referenceColor);
    f.Field("_tolerance", _tolerance);
}

bool ChangeCounter::Differs(const Color32& c) const {
    // Each entry is 1 or 0, so the AND stays 1 only if all four channels are near; one channel out
    // of range is enough to differ.
    return !(near_[0][c.r] & near_[1][c.g] & near_[2][c.b] & near_[3][c.a]);
}

void ChangeCounter::Recount() {
    Paintable* p = _paintable.get();
    reference_ = Color32::From(_referenceColor);
    // Rounds down to whole channel steps: 0.1 gives 25.5 and so 25, where a difference of 25 is
    // still near and 26 is not. The small addend keeps a share meant as a whole step from falling
    // to the step below through float error.
    tolerance_ = int(std::floor(std::clamp(_tolerance, 0.f, 1.f) * 255.f + 1e-4f));
    const uint8_t ref[4] = {reference_.r, reference_.g, reference_.b, reference_.a};
    for (int ch = 0; ch < 4; ++ch)
        for (int v = 0; v < 256; ++v) near_[ch][v] = std::abs(v - int(ref[ch])) <= tolerance_;
    if (!p) {
        inside_.clear();
        counted_.clear();
        count_ = 0;
        return;
    }
    const int w = p->width(), h = p->height();
    if (maskDirty_ || inside_.size() != size_t(w) * size_t(h)) {
        inside_ = _mask.Sample(w, h);
        maskDirty_ = false;
    }
    counted_.assign(inside_.size(), 0);
    const auto& px = p->texture()->pixels();
    int n = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const bool c = inside_[i] >= 128 && Differs(px[i]);
        counted_[i] = c;
        n += c;
    }
    count_ = n;
}

void ChangeCounter::OnChanged(const PaintRect& rect) {
    Paintable* p = _paintable.get();
    if (!p || counted_.empty()) return;
    const int w = p->width();
    if (counted_.size() != p->texture()->pixels().size()) {
        Recount();
        OnUpdated.Raise();
        return;
    }
    const Color32* px = p->texture()->pixels().data();
    const uint8_t* inside = inside_.data();
    uint8_t* counted = counted_.data();
    int delta = 0;
    for (int y = rect.yMin; y < rect.yMax; ++y) {
        const size_t row = size_t(y) * w;
        for (int x = rect.xMin; x < rect.xMax; ++x) {
            const size_t i = row + x;
            if (inside[i] < 128) continue;
            const uint8_t c = Differs(px[i]);
            // Adds 1 for a texel that starts to differ, -1 for one that stops and 0 otherwise, so
            // painting over the same texels twice does not count them twice.
            delta += int(c) - int(counted[i]);
            counted[i] = c;
        }
    }
    if (delta == 0) return;
    count_ += delta;
    OnUpdated.Raise();
}

void ChangeCounter::Subscribe() {
    Unsubscribe();
    if (Paintable* p = _paintable.get()) {
        p->Changed.Add(this, &ChangeCounter::OnChanged);
        subscribed_ = Ref<Paintable>(p);
    }
}

void ChangeCounter::Unsubscribe() {
    // Uses the paintable that was subscribed to, because SetPaintable has already replaced
    // _paintable by the time this runs.
    if (Paintable* p = subscribed_.get()) p->Changed.Remove(this, &ChangeCounter::OnChanged);
    subscribed_.reset();
}

void ChangeCounter::OnEnable() {
    Subscribe();
    Recount();
}

void ChangeCounter::OnDisable() {
    Unsubscribe();
}

void ChangeCounter::SetPaintable(Paintable* p) {
    _paintable = Ref<Paintable>(p);
    if (isActiveAndEnabled()) OnEnable();
}

void ChangeCounter::SetMask(Texture* texture, MaskChannel channel) {
    _mask.Set(texture, channel);
    maskDirty_ = true;
    if (isActiveAndEnabled()) Recount();
}

void ChangeCounter::SetReference(const Color& reference, float tolerance) {
    _referenceColor = reference;
    _tolerance = tolerance;
    if (isActiveAndEnabled()) Recount();
}

}  // namespace engine
