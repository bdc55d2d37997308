/*
 * Stores a corner and a size, and derives edges, centre and the containment test from them on
 * demand.
 */
#pragma once
// An axis-aligned rectangle; x, y is its corner of least x and y.
#include "engine/math/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // All four edges count as inside, so rectangles that share an edge both contain its points. A
    // negative width or height contains nothing.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Converts edges to corner and size: (1, 2, 4, 6) gives width 3 and height 4. The edges aren't
    // reordered.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
