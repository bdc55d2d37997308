#pragma once
// The free wheel: a plain random spin that pays the slice it stops on.
#include "core/meta_services/wheel.h"

namespace GameMechBehaviours::MicroGames {

class SoftWheel : public Wheel {
    ENGINE_COMPONENT(SoftWheel)
public:
    void RotateWheel() override;
};

}  // namespace GameMechBehaviours::MicroGames
