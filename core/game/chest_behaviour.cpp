/*
 * Announces taps while closed and, once Open is called, draws an amount and starts the payout
 * animation. Open sets the flag first, so further taps are ignored until ResetChest.
 */
#include "core/game/chest_behaviour.h"

#include "core/game/game_config.h"
#include "core/util/random.h"
#include "engine/core/statics.h"

ENGINE_REGISTER_COMPONENT(ChestBehaviour);

engine::Event<ChestBehaviour*> ChestBehaviour::ChestClicked;

ENGINE_STATIC_RESET([] { ChestBehaviour::ChestClicked.Clear(); });

void ChestBehaviour::Reflect(engine::Fields& f) {
    BaseChestBehaviour::Reflect(f);
    f.Field("_isPrimaryScore", _isPrimaryScore);
}

void ChestBehaviour::OnClicked() {
    if (_isOpened) return;
    ChestClicked.Raise(this);
}

void ChestBehaviour::ResetChest() {
    _isOpened = false;
}

void ChestBehaviour::Open() {
    _isOpened = true;
    // With the built-in limits of 50 and 500 this calls Range(50, 501).
    const int amount = Utilities::Random::Range(GameConfig::NormalChestMinScore(),
                                                GameConfig::NormalChestMaxScore() + 1);
    SetMoneyAmount(amount);
    PlayOpenAnimation();
}
