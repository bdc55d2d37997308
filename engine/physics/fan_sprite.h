#pragma once
// Draws the fan of the mesh collider on its object through the object's sprite renderer: a
// white sprite of exactly the collider's polygon, which the renderer's colour tints. So a watcher's
// cone looks like what it sees.
//
// Authored: "resolution" (pixels across the sprite).
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/physics/fan_shape.h"

namespace engine {

class Sprite;
class Texture2D;

class FanSprite : public Behaviour {
    ENGINE_COMPONENT(FanSprite)
public:
    int resolution = 128;

    // Draws the collider's fan again when it changed since the last drawing.
    void Refresh();
    Sprite* sprite() const { return sprite_.get(); }

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Sprite> sprite_;
    FanShape drawn_;
};

}  // namespace engine
