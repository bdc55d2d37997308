#pragma once
// Counts the texels of a paintable, inside its mask, whose colour differs from a reference
// colour by more than a tolerance (the largest channel difference, as a share of full scale).
//
// Rules the code keeps:
// - The count is kept up to date from the rectangles of the dabs, texel by texel; the whole
//   image is counted only when the counter is enabled or its mask changes.
// - A disabled counter holds the count it had and ignores dabs; one never enabled reads 0.
// - OnUpdated is raised after every dab that changed the count.
#include <cstdint>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/paint/paint_mask.h"
#include "engine/paint/paintable.h"

namespace engine {

class ChangeCounter : public Behaviour {
    ENGINE_COMPONENT(ChangeCounter)
public:
    int count() const { return count_; }
    Event<> OnUpdated;

    Paintable* paintable() const { return _paintable.get(); }
    void SetPaintable(Paintable* p);
    void SetMask(Texture* texture, MaskChannel channel);
    void SetReference(const Color& reference, float tolerance);
    // Counts the whole image again (enabling does it).
    void Recount();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChanged(const PaintRect& rect);
    bool Differs(const Color32& c) const;  // beyond the tolerance
    void Subscribe();
    void Unsubscribe();

    Ref<Paintable> _paintable;
    PaintMask _mask;
    Color _referenceColor = Color::White();
    float _tolerance = 0.1f;

    int count_ = 0;
    Color32 reference_;
    int tolerance_ = 0;
    // Per channel: whether a value is within the tolerance of the reference's.
    uint8_t near_[4][256] = {};
    std::vector<uint8_t> inside_;
    bool maskDirty_ = true;
    std::vector<uint8_t> counted_;
    Ref<Paintable> subscribed_;
};

}  // namespace engine
