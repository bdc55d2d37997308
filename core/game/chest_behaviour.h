#pragma once
// A chest opened with one of the room's keys: a tap on a closed chest is handed to the room
// through ChestClicked, and the room opens it when a key is left.
#include "core/game/base_chest_behaviour.h"

class ChestBehaviour : public BaseChestBehaviour {
    ENGINE_COMPONENT(ChestBehaviour)
public:
    static engine::Event<ChestBehaviour*> ChestClicked;

    bool IsRewarded() const override { return false; }
    bool IsPrimaryScore() const override { return _isPrimaryScore; }
    bool IsOpened() const { return _isOpened; }
    void OnClicked() override;
    void ResetChest() override;
    // Draws the amount from the normal chest range and plays the opening.
    void Open();

    void Reflect(engine::Fields& f) override;

private:
    bool _isPrimaryScore = true;
    bool _isOpened = false;
};
