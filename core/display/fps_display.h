#pragma once
// A debug read-out of the frame time, the render resolution, the optimiser's ratio and the build.
// The labels go to an authored text; at a low frame rate after start-up the quality drops.
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace Utilities {

class FPSDisplay : public engine::Script {
    ENGINE_COMPONENT(FPSDisplay)
public:
    static constexpr float kQualityCheckDelay = 8.f;
    static constexpr float kLowestAcceptedFps = 23.f;
    static std::string ApplicationVersion;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The four labels as drawn, each led by the line breaks that stack it under the previous.
    std::vector<std::string> Labels() const;
    // Upper-left, red, this many pixels high.
    static int FontSize();
    float fps() const { return _fps; }

    void Reflect(engine::Fields& f) override;

private:
    std::string _buildNote = "T1_32_2";
    float _deltaTime = 0.f;
    float _fps = 0.f;
    std::string _testName;
    engine::Ref<engine::Text> _label;
};

// The running minigame and level code, for screen recordings of test builds.
class GameNameGuiDisplay : public engine::Script {
    ENGINE_COMPONENT(GameNameGuiDisplay)
public:
    void LateUpdate() override;
    std::string Label() const;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Text> _label;
};

}  // namespace Utilities
