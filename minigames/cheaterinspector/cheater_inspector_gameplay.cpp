/*
 * Starts a level by wiring the player to this object and switching on one environment, then counts
 * the photos reported through Captured until the wanted number ends the game.
 */
#include "minigames/cheaterinspector/cheater_inspector_gameplay.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "minigames/cheaterinspector/cheater_inspector_player.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_Gameplay);

void CheaterInspector_Gameplay::Reflect(engine::Fields& f) {
    f.Field("_levelEnvironments", _levelEnvironments);
    f.Field("_player", _player);
    f.Field("_photoCount", _photoCount);
}

CheaterInspector_Player* CheaterInspector_Gameplay::Player() const {
    return _player.get();
}
engine::GameObject* CheaterInspector_Gameplay::CurrentEnvironment() const {
    return _currentEnvironment.get();
}

void CheaterInspector_Gameplay::InitGameplay(int index) {
    if (auto* player = _player.get())
        player->InitPlayer(this);
    else
        engine::Log::Error("CheaterInspector_Gameplay: no player");
    if (_levelEnvironments.empty()) {
        engine::Log::Error("CheaterInspector_Gameplay: no environments to play level {}", index);
        return;
    }
    // The index wraps round the list. The remainder of a negative number is negative in C++, so
    // count is added before the second one: with three environments, 4 gives 1 and -1 gives 2.
    const int count = static_cast<int>(_levelEnvironments.size());
    auto* environment =
        _levelEnvironments[static_cast<size_t>(((index % count) + count) % count)].get();
    if (!environment) return;
    _currentEnvironment = engine::Ref<engine::GameObject>(environment);
    environment->SetActive(true);
}

void CheaterInspector_Gameplay::Captured() {
    ++_currentPhotoTaken;
    // Testing for equality raises the event once, as the count is met; later photos are counted
    // but pass by. The player is disabled before listeners hear of the end.
    if (_currentPhotoTaken != _photoCount) return;
    if (auto* player = _player.get()) player->set_Mode(PlayerMode::Disabled);
    GameFinished.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
