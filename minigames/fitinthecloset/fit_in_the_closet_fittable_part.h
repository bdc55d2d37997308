#pragma once
// A collider of the closet marking where one body part of the lover fits.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/fitinthecloset/body_part.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheCloset_FittablePart : public engine::Script {
    ENGINE_COMPONENT(FitInTheCloset_FittablePart)
public:
    FitInTheCloset_Scripts::BodyPart BodyPart = FitInTheCloset_Scripts::BodyPart::Head;

    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
