#pragma once
// The single gate to the tutorial hand: a hand is shown only in levels whose game letter the
// configuration lists, hidden when the level completes, and shown again after the chest room
// only if nothing hid it meanwhile.
#include <optional>

#include "core/ui/overlays/hand_movement_data.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace UI::Overlays {
class TutorialHandOverlayUI;
}

namespace Managers {

class TutorialManager : public engine::Script {
    ENGINE_COMPONENT(TutorialManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    using HandMovementData = Managers::HandMovementData;

    virtual void Initialize();
    static void ShowHand(const HandMovementData& handMovementData);
    static void HideHand();
    static void RestartTutorialHand();

    static bool IsInitialized();
    static bool IsAlreadyFinished();
    static const std::optional<HandMovementData>& LastHand();

    void OnLevelSessionStarted();
    void OnDestroy() override;

private:
    static bool RunningLevelUsesHand();
};

}  // namespace Managers
