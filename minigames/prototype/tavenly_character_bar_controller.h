#pragma once
// The bar above the character: a fill and one icon per mode, the icon of the mode in play shown.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/prototype/tavenly_types.h"

namespace engine {
class Image;
class GameObject;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

struct BarIcon {
    engine::Ref<engine::Image> Icon;
    PlayerMode Mode = PlayerMode::Idle;

    void Reflect(engine::Fields& f);
};

class TavenlyCharacterBarController : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyCharacterBarController, "Tavenly.TavenlyCharacterBarController")
public:
    std::vector<BarIcon> BarIcons;
    engine::Ref<engine::Image> FillingBarImage;
    engine::Ref<engine::GameObject> CurrentActiveIcon;

    // Shows the icon of `playerMode` (when it has one) and fills the bar with the stat it shows.
    void SetIconForBar(PlayerMode playerMode);

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
