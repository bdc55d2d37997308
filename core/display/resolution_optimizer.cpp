/*
 * Lowers the render resolution on devices that cannot hold the target frame rate. While a level
 * runs, Update measures windows of just over a second and folds each into an average ratio. The
 * next level start applies that average, except that the first level applies it after a delay. The
 * ratio in force feeds back into later measurements, and both ratios are shared by the whole
 * class, while the window counters belong to the component.
 */
#include "core/display/resolution_optimizer.h"

#include <algorithm>
#include <any>

#include "core/levels/level_manager.h"
#include "core/ui/overlay_ui.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(ResolutionOptimizer);

namespace {
struct ClassState {
    // Zero means that no window has been measured yet; ApplyResolution relies on this.
    float AverageRatio = 0.f;
    float CurrentSetRatio = 1.f;
};
ClassState& S() {
    static ClassState s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = ClassState{}; });

void OnUpdateCalls() {
    UI::Overlays::Floating3DItemOverlayUIsHandler::UpdateBorders();
    UI::Overlays::OverlayUI::UpdateOverlays();
}
}  // namespace

float ResolutionOptimizer::AverageRatio() { return S().AverageRatio; }
float ResolutionOptimizer::CurrentSetRatio() { return S().CurrentSetRatio; }

void ResolutionOptimizer::Awake() {
    // Both handlers are registered with this object as owner, so OnDestroy can remove them before
    // they would reach a destroyed component.
    Managers::LevelManager::LevelSessionStarted.Add(this,
                                                    &ResolutionOptimizer::OnLevelSessionStarted);
    Managers::LevelManager::LevelSessionCompleted.Add(
        [this](const Managers::MiniGameResult&) { OnLevelSessionCompleted(); }, this);
}

void ResolutionOptimizer::OnDestroy() {
    Managers::LevelManager::LevelSessionStarted.RemoveOwner(this);
    Managers::LevelManager::LevelSessionCompleted.RemoveOwner(this);
}

// Nothing is measured until a level starts.
void ResolutionOptimizer::Start() {
    // The full size is stored once, before any ratio is applied, so later ratios do not multiply
    // each other.
    _width = static_cast<float>(engine::Screen::width());
    _height = static_cast<float>(engine::Screen::height());
    set_enabled(false);
}

void ResolutionOptimizer::OnLevelSessionStarted() {
    if (_isFirstLevel) {
        _isFirstLevel = false;
        engine::Ref<ResolutionOptimizer> self(this);
        // Nothing has been measured when the first level starts, so the delay leaves time for one
        // window to close.
        engine::Tween::DelayedCall(gameObject(), kFirstLevelApplyDelay, [self] {
            if (self) self->ApplyResolution();
        });
    } else {
        ApplyResolution();
    }
    set_enabled(true);
}

// A window cut short here keeps its sums and continues in the next level.
void ResolutionOptimizer::OnLevelSessionCompleted() { set_enabled(false); }

void ResolutionOptimizer::Update() {
    const float d = engine::Time::unscaledDeltaTime();
    if (d <= 0.f) return;  // a frame without time has no rate
    ++_count;
    _timePassed += d;
    // The result is the mean of the frames' rates, not frames over time: frames of 0.01 s and 0.03
    // s give about 66.7, not 50.
    _totalRate += 1.f / d;
    if (_timePassed <= 1.f) return;

    const float f = _totalRate / static_cast<float>(_count);
    _frameRate = f;
    _count = 0;
    _timePassed = 0;
    _totalRate = 0;
    const float r =
        std::max(f * S().CurrentSetRatio / static_cast<float>(_targetFrameRate), _minRatio);
    // With no window counted since the last apply, the new ratio replaces the average. Otherwise
    // the formula equals (n x average + r) / (n + 1): 0.8 over two windows and then 0.533 gives
    // 0.711.
    const int n = _avg_ratioItemCount;
    if (n == 0)
        S().AverageRatio = r;
    else
        S().AverageRatio = static_cast<float>(n) / static_cast<float>(n + 1) *
                           (S().AverageRatio + r / static_cast<float>(n));
    _avg_ratioItemCount = n + 1;
}

void ResolutionOptimizer::ApplyResolution() {
    // No window measured yet: an average of 0 would mean a 0 x 0 picture.
    if (S().AverageRatio <= 0.f) {
        engine::Log::Warning("ResolutionOptimizer: no frame-rate window measured yet; "
                             "the resolution is left as it is");
        return;
    }
    float s = _minSetRatio;
    // The lowest ratio so far is kept, so a faster level cannot raise the resolution again.
    if (s > S().AverageRatio) _minSetRatio = s = S().AverageRatio;
    // A ratio above 1 is capped here for the size only; the uncapped value is stored below for
    // scaling later rates.
    _targetWidth = std::min(_width, s * _width);
    _targetHeight = std::min(_height, s * _height);
    S().CurrentSetRatio = s;
    engine::Screen::SetRenderResolution(static_cast<int>(_targetWidth),
                                        static_cast<int>(_targetHeight));
    _avg_ratioItemCount = 0;
    engine::Tween::DelayedCall(gameObject(), kOverlayRefreshDelay, [] { OnUpdateCalls(); });
}

}  // namespace Utilities
