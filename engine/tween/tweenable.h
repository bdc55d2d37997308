#pragma once
// Properties other modules open to tweens. A component implements the interface and
// Tween::Color/Alpha, CanvasAlpha or Volume find it on the object they are given.
#include "engine/math/math.h"

namespace engine {

// Sprites, images, texts...: anything with a colour.
class IColorTweenable {
public:
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(const Color& c) = 0;
    virtual ~IColorTweenable() = default;
};

// A group alpha over a subtree (canvas groups).
class IAlphaTweenable {
public:
    virtual float GetTweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
    virtual ~IAlphaTweenable() = default;
};

// Interface rectangles (rect transforms): the pivot's offset from their anchors.
class IAnchoredPositionTweenable {
public:
    virtual Vector2 GetTweenAnchoredPosition() const = 0;
    virtual void SetTweenAnchoredPosition(const Vector2& p) = 0;
    virtual ~IAnchoredPositionTweenable() = default;
};

// Audio sources.
class IVolumeTweenable {
public:
    virtual float GetTweenVolume() const = 0;
    virtual void SetTweenVolume(float volume) = 0;
    virtual ~IVolumeTweenable() = default;
};

}  // namespace engine
