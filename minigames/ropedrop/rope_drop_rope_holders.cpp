/*
 * Places two reference points on the body and copies their world positions to the rope's hand and
 * knee points, once at initialization and then on each physics step.
 */
#include "minigames/ropedrop/rope_drop_rope_holders.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropRopeHolders);

void RopeDropRopeHolders::Reflect(engine::Fields& f) {
    f.Field("_hand", _hand);
    f.Field("_knee", _knee);
    f.Field("_origHand", _origHand);
    f.Field("_origKnee", _origKnee);
}

void RopeDropRopeHolders::Initialize() {
    if (_origHand) _origHand->set_localPosition(kHandAt);
    if (_origKnee) _origKnee->set_localPosition(kKneeAt);
    // Copies at once so that the held points are right before the first physics step.
    Follow();
}

void RopeDropRopeHolders::Follow() {
    if (_hand && _origHand) _hand->set_position(_origHand->position());
    if (_knee && _origKnee) _knee->set_position(_origKnee->position());
}

}  // namespace GameMechBehaviours::MiniGames
