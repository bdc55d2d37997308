#pragma once
// A minigame's tutorial as a list of hand phases between scene objects. A phase is shown after a
// delay on game time; a new request or Finish cancels the pending one.
#include <memory>
#include <vector>

#include "core/ui/tutorial_manager.h"
#include "core/util/tween_wrapper.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace GameMechBehaviours::Tutorial {

class EasyTutorialHandler : public engine::Script {
    ENGINE_COMPONENT(EasyTutorialHandler)
public:
    using HandMovementData = Managers::TutorialManager::HandMovementData;

    struct HandMovementDataWithTransforms {
        engine::Ref<engine::Camera> RenderingCamera;
        HandMovementData::HandActionTypes HandActionType = HandMovementData::HandActionTypes::Free;
        engine::Ref<engine::Transform> FromObject;
        engine::Ref<engine::Transform> ToObject;
        HandMovementData::LoopTypes LoopType = HandMovementData::LoopTypes::None;
        float Time = 1.f;

        // Positions are those the objects have now.
        HandMovementData ToHandMovementData() const;
        void Reflect(engine::Fields& f);
    };

    void ShowTutorial(int index, float delay);
    void ShowWithCustomCamera(int index, engine::Camera* camera, float delay);
    void Finish();

    std::vector<HandMovementDataWithTransforms>& tutorialPhases() { return _tutorialPhases; }
    bool HasPendingShow() const { return _tweenWrapper && _tweenWrapper->HasActiveTween(); }

    void Reflect(engine::Fields& f) override;

private:
    void CancelPending();
    // Null (with an error line) when the index is outside the list.
    const HandMovementDataWithTransforms* Phase(int index) const;

    std::vector<HandMovementDataWithTransforms> _tutorialPhases;
    std::shared_ptr<Utilities::TweenWrapper> _tweenWrapper;
};

}  // namespace GameMechBehaviours::Tutorial
