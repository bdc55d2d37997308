/*
 * Picks a camera position and field of view from the size of the screen and writes them to the
 * camera on the same object. Run fetches the camera, rebuilds the lookup by class, turns the
 * screen size into a class and passes it on to ApplyConfigure. ApplyConfigure relies on both
 * members Run fills, so Run has to come first.
 */
#include "core/display/screen_ratio_fixer.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

ENGINE_REGISTER_COMPONENT(ScreenRatioFixer);

namespace engine {
template <>
struct EnumNames<ScreenRatioFixer::IphoneAspectRatios> {
    static const EnumTable& Get() {
        static const EnumTable t{{{"Default", 0}, {"IphoneXXsXrXsMax", 1}, {"AllIpads", 2}}};
        return t;
    }
};
}  // namespace engine

void ScreenRatioFixer::DeviceScreenConfigures::Reflect(engine::Fields& f) {
    f.Field("Devices", Devices);
    f.Field("CameraPosition", CameraPosition);
    f.Field("FieldOfView", FieldOfView);
}

ScreenRatioFixer::ScreenRatioFixer() {
    using R = IphoneAspectRatios;
    _deviceToRatioMap = {
        {Resolution(1920, 1080), R::Default},          {Resolution(2436, 1125), R::IphoneXXsXrXsMax},
        {Resolution(1792, 828), R::IphoneXXsXrXsMax},  {Resolution(2688, 1242), R::IphoneXXsXrXsMax},
        {Resolution(2048, 1536), R::AllIpads},         {Resolution(2732, 2048), R::AllIpads},
        {Resolution(2234, 1668), R::AllIpads},
    };
}

ScreenRatioFixer::IphoneAspectRatios ScreenRatioFixer::ClassOf(int height, int width) const {
    // The match is exact and height comes first: 2436 by 1125 finds its class, while 1125 by 2436
    // is not in the table and gives Default.
    auto it = _deviceToRatioMap.find(Resolution(height, width));
    return it == _deviceToRatioMap.end() ? IphoneAspectRatios::Default : it->second;
}

void ScreenRatioFixer::Run() {
    _camera = GetComponent<engine::Camera>();
    _ratioToConfiguresMap.clear();
    // When two entries name the same class, the later one replaces the earlier.
    for (const auto& c : DeviceScreenConfigures) _ratioToConfiguresMap[c.Devices] = c;
    ApplyConfigure(ClassOf(engine::Screen::height(), engine::Screen::width()));
}

void ScreenRatioFixer::ApplyConfigure(IphoneAspectRatios devices) {
    auto it = _ratioToConfiguresMap.find(devices);
    // A class without its own entry borrows the Default one; if that is absent too, the camera
    // keeps its present framing.
    if (it == _ratioToConfiguresMap.end()) it = _ratioToConfiguresMap.find(IphoneAspectRatios::Default);
    engine::Camera* camera = _camera.get();
    if (it == _ratioToConfiguresMap.end() || !camera) {
        engine::Log::Error("ScreenRatioFixer on \"{}\": no camera or no Default configuration",
                           gameObject()->name());
        return;
    }
    camera->transform()->set_position(it->second.CameraPosition);
    camera->fieldOfView = it->second.FieldOfView;
}

void ScreenRatioFixer::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("DeviceScreenConfigures", DeviceScreenConfigures);
}
