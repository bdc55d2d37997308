#pragma once
// One exchange of a date: the right answer and the wrong one.
#include <string>

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

struct ChatSpeech {
    std::string PositiveOption;
    std::string NegativeOption;
    void Reflect(engine::Fields& f) {
        f.Field("PositiveOption", PositiveOption);
        f.Field("NegativeOption", NegativeOption);
    }
};

}  // namespace GameMechBehaviours::MiniGames
