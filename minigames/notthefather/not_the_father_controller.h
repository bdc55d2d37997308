#pragma once
// NotTheFather's scene: a couple with their baby, a clipboard with the dad's and the baby's photos
// and DNA prints under a cover the player rubs off, then the father / not father buttons and the
// parents' reaction. Whatever the answer, the level ends as a success 3 s after the choice.
//
// Rules the code keeps:
// - The paint check runs at once when painting opens and every 0.6 s after, until the cover is
//   rubbed below 0.6 of its alpha; it stops when the controller is disabled.
// - Only the first press of either button is a choice; later presses in the same frame or after
//   do nothing.
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/channel_counter.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "minigames/notthefather/not_the_father_level.h"

namespace GameMechBehaviours::MiniGames {

class NotTheFatherController : public engine::Script {
    ENGINE_COMPONENT(NotTheFatherController)
public:
    static constexpr float kOpeningWait = 1.f;
    static constexpr float kCameraTime = 1.f;
    static constexpr float kCameraWait = 1.1f;
    static constexpr float kClipboardTime = 0.6f;
    static constexpr float kPaintCheckPeriod = 0.6f;
    static constexpr float kButtonsRatio = 0.6f;
    static constexpr float kGuideRatio = 0.95f;
    static constexpr float kFinishDelay = 3.f;

    // The controller initialised last.
    static NotTheFatherController* Instance();

    engine::Event<float> OnFinish;

    GameMechBehaviours::MiniGames::Baby* LevelBaby() const;
    GameMechBehaviours::MiniGames::Dad* LevelDad() const;
    GameMechBehaviours::MiniGames::Mom* LevelMom() const;
    engine::Camera* MiniGameCamera() const { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const { return _miniGameCanvas.get(); }
    NotTheFatherLevel* CurrentLevel() const { return _currentLevel.get(); }
    // Whether the periodic paint check is still running.
    bool PaintChecking() const { return _paintChecking; }

    void Init(int levelIndex);
    void Button_Father_OnClick();
    void Button_NotFather_OnClick();
    void Buttons_Activate();
    void Button_DeActivate();
    void ControlPaint();
    void Decide(bool choice);

    void OnDisable() override;
    static void RegisterOperations(engine::Operations<NotTheFatherController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    void InitLevel();
    engine::Routine StartLevelLate();
    engine::Routine ControlPaintRepeating();
    engine::Routine OnSelection(bool choice);
    void Select(bool choice);
    float PaintRatio() const;

    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<engine::ChannelCounter> _paintCounter;
    engine::Ref<engine::GameObject> _paintBrush;
    engine::Ref<engine::GameObject> _buttonsParent;
    engine::Ref<engine::GameObject> _guideObject;
    engine::Ref<engine::GameObject> _clipboardParent;
    engine::Ref<engine::Transform> _clipboardDadPhoto;
    engine::Ref<engine::Transform> _clipboardDadDNA;
    engine::Ref<engine::Transform> _clipboardBabyPhoto;
    engine::Ref<engine::Transform> _clipboardBabyDNA;
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<engine::Transform> _cameraInPos;
    engine::Ref<engine::Transform> _clipboardInPos;
    engine::Ref<engine::Transform> _clipboardOutPos;
    engine::Ref<NotTheFatherLevel> _currentLevel;

    engine::RoutineHandle _paintCheck;
    bool _paintChecking = false;
    bool _selected = false;
};

}  // namespace GameMechBehaviours::MiniGames
