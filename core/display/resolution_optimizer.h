#pragma once
// Lowers the render resolution when levels run short of the target frame rate. It measures from
// each level start to its completion in one-second windows and applies the mean at the next
// level start; the resolution only ever goes down during a run.
#include <limits>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Utilities {

class ResolutionOptimizer : public engine::Script {
    ENGINE_COMPONENT(ResolutionOptimizer)
public:
    static constexpr float kFirstLevelApplyDelay = 1.5f;
    static constexpr float kOverlayRefreshDelay = 0.1f;

    static float AverageRatio();
    static float CurrentSetRatio();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float frameRate() const { return _frameRate; }
    float minSetRatio() const { return _minSetRatio; }
    int averagedWindows() const { return _avg_ratioItemCount; }

private:
    void OnLevelSessionStarted();
    void OnLevelSessionCompleted();
    void ApplyResolution();

    float _minRatio = 0.5f;
    int _targetFrameRate = 60;
    bool _isFirstLevel = true;
    float _minSetRatio = std::numeric_limits<float>::max();
    float _width = 0, _height = 0;
    float _targetWidth = 0, _targetHeight = 0;
    int _count = 0;
    float _timePassed = 0;
    float _totalRate = 0;
    float _frameRate = 0;
    int _avg_ratioItemCount = 0;
};

}  // namespace Utilities
