#pragma once
// One TattooErase variant: where the old tattoo may be erased, where the new one may be drawn,
// and the new one's outline.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

class TattooLevel : public engine::Script {
    ENGINE_COMPONENT(TattooLevel)
public:
    std::string FirstTex;   // content texture; its alpha is the erase mask
    std::string SecondTex;  // content texture; its alpha is the draw mask
    std::string Outliner;   // content sprite

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames::TattooErase
