/*
 * Exposes the body part to authored data through reflection; it stays Head unless the data sets
 * another value.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_fittable_part.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheCloset_FittablePart);

void FitInTheCloset_FittablePart::Reflect(engine::Fields& f) {
    f.Field("BodyPart", BodyPart);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
