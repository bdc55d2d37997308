#pragma once
// The toolset's bar: three tool buttons with icons, lock marks, tags and frames, the price of
// the bought tool on an affordable or an unaffordable tag, and the bar's animations. Each button
// does what its tool's state allows: select an unlocked tool, buy tool 1, watch for tool 2.
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class ToolSetHandler;

class ToolSetUi : public engine::Script {
    ENGINE_COMPONENT(ToolSetUi)
public:
    void Initialize(const std::vector<engine::Sprite*>& objectSprites,
                    const std::string& coinItemPrice);
    void SetPriceTagAvailable(bool value);
    void SetSelected(int index);
    void SetUnlocked(int index);
    void SetLocked(int index);
    void SelectButtonEvent(int index);
    void UnlockButtonEvent(int index);
    void BuyAnim();
    void RewardedAnim();
    void ClearAllListeners();
    void OnBeforeClose();

    int LastSelectedIndex() const { return _lastSelectedIndex; }

    void Reflect(engine::Fields& f) override;

private:
    template <typename T>
    static T* At(const std::vector<engine::Ref<T>>& list, int index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index].get() : nullptr;
    }
    void ShowLockAndTag(int index, bool visible);
    void SetFrameColor(int index, const engine::Color& color);
    void StopRewardedAnimation(int index);

    engine::Ref<ToolSetHandler> _toolSetHandler;
    engine::Ref<engine::GameObject> _mainFrame;
    std::vector<engine::Ref<engine::Image>> _iconImages;
    std::vector<engine::Ref<engine::GameObject>> _locks;
    std::vector<engine::Ref<engine::GameObject>> _tags;
    std::vector<engine::Ref<engine::Image>> _selectedFrameRenderers;
    engine::Ref<engine::Text> _coinItemPriceAvailable;
    engine::Ref<engine::Text> _coinItemPriceLocked;
    engine::Ref<engine::GameObject> _priceTagAvailable;
    engine::Ref<engine::GameObject> _priceTagLocked;
    engine::Ref<engine::Animator> _buttonAnimators;
    engine::Ref<engine::Animator> _rewardedAnimator;
    std::vector<engine::Ref<engine::Button>> _selectionButtons;
    engine::Color _regularColor{1.f, 1.f, 1.f, 1.f};
    engine::Color _selectedColor{1.f, 0.85f, 0.2f, 1.f};
    int _lastSelectedIndex = 0;
};
