#pragma once
// Frames a scene for three classes of phone and tablet screen: each class has its own camera
// position and field of view.
#include <map>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}

class ScreenRatioFixer : public engine::Script {
    ENGINE_COMPONENT(ScreenRatioFixer)
public:
    enum class IphoneAspectRatios : int32_t { Default = 0, IphoneXXsXrXsMax = 1, AllIpads = 2 };

    struct DeviceScreenConfigures {
        IphoneAspectRatios Devices = IphoneAspectRatios::Default;
        engine::Vector3 CameraPosition{0, 0, 0};
        float FieldOfView = 60.f;
        void Reflect(engine::Fields& f);
    };

    struct Resolution {
        int H = 0;
        int W = 0;
        Resolution(int h, int w) : H(h), W(w) {}
        bool operator==(const Resolution&) const = default;
        auto operator<=>(const Resolution&) const = default;
    };

    ScreenRatioFixer();

    void Run();
    void ApplyConfigure(IphoneAspectRatios devices);
    // The class of a screen of this size; Default for sizes not in the table.
    IphoneAspectRatios ClassOf(int height, int width) const;

    std::vector<DeviceScreenConfigures> DeviceScreenConfigures;

    void Reflect(engine::Fields& f) override;

private:
    std::map<Resolution, IphoneAspectRatios> _deviceToRatioMap;
    engine::Ref<engine::Camera> _camera;
    std::map<IphoneAspectRatios, struct DeviceScreenConfigures> _ratioToConfiguresMap;
};
