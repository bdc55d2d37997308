#pragma once
// One request for the tutorial hand: which gesture to show, between which two world points as
// seen through which camera, how it loops and how long one movement lasts. The tutorial manager
// names it as its nested HandMovementData.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace Managers {

struct HandMovementData {
    enum class HandActionTypes : int32_t { Free = 0, Drag = 1, Click = 2 };
    enum class LoopTypes : int32_t { None = 0, Normal = 1, PingPong = 2 };

    HandMovementData() = default;
    HandMovementData(engine::Camera* renderingCam, HandActionTypes handActionType,
                     engine::Vector3 startWorldPos, engine::Vector3 endWorldPos,
                     LoopTypes loopType, float time)
        : RenderingCam(renderingCam),
          HandActionType(handActionType),
          StartWorldPos(startWorldPos),
          EndWorldPos(endWorldPos),
          LoopType(loopType),
          Time(time) {}

    engine::Ref<engine::Camera> RenderingCam;
    HandActionTypes HandActionType = HandActionTypes::Free;
    engine::Vector3 StartWorldPos{0, 0, 0};
    engine::Vector3 EndWorldPos{0, 0, 0};
    LoopTypes LoopType = LoopTypes::None;
    float Time = 1.f;
};

const char* ToString(HandMovementData::HandActionTypes type);

}  // namespace Managers
