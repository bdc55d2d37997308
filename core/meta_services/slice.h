#pragma once
// One slice of a wheel: the money it pays, or an item put on it. When its wheel stops on it, it
// comes forward to the camera, reports what it carries and goes back to its place.
#include <functional>
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace Utilities {
class TweenWrapper;
}
namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace GameMechBehaviours::MicroGames {

class Slice : public engine::Script {
    ENGINE_COMPONENT(Slice)
public:
    // The amount it pays, or -1 for its item.
    engine::Event<int> SliceGot;

    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kShownScale = 1.4f;
    static inline const engine::Vector3 kShownAt{0.f, 2.f, -10.f};

    void SetRewObject(engine::Sprite* sprite);
    void SetRewObject(engine::GameObject* object);
    void OnSelected(std::function<void()> action);
    void MyReset();

    int Money() const { return _money; }
    bool CarriesItem() const { return _rew; }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void ShowMoney();
    void CancelTweens();

    int _money = 0;
    engine::Vector3 _beforePos{0.f, 0.f, 0.f};
    engine::Vector3 _beforeRot{0.f, 0.f, 0.f};
    std::shared_ptr<Utilities::TweenWrapper> _moveTween, _scaleTween, _rotateTween, _delayTween;
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::SpriteRenderer> _objImage;
    engine::Ref<engine::TextMesh> _text;
    bool _rew = false;
};

}  // namespace GameMechBehaviours::MicroGames
