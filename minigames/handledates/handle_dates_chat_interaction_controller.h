#pragma once
// The dialogue panel of a date, shared by every meet area of the level. Each exchange offers a
// right and a wrong answer; right answers step through the list (a list of N entries takes N
// right answers) and the last raises OnComplete, a wrong one raises OnFail at once. While the
// playboy carries the flower a special button hands it over and completes the date at once;
// when the flower is rewarded the hand-over waits for SpecialButtonRewarded.
//
// OnComplete is raised before the panel closes, so its listeners still see it open. Presses
// while a right answer's step is pending (its short wait and the shrink that follows) are
// ignored: no entry past the list, no reopened panel, no slap beside a completing date.
#include <functional>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/ease.h"
#include "engine/ui/text.h"
#include "minigames/handledates/chat_speech.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class HandleDatesChatInteractionController : public engine::Script {
    ENGINE_COMPONENT(HandleDatesChatInteractionController)
public:
    static constexpr const char* kItemGivenEvent = "UI_Item_Given";
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kStepDelay = 0.2f;
    static constexpr float kStepShrinkSeconds = 0.5f;
    static constexpr float kStepGrowSeconds = 0.6f;
    static constexpr float kCloseSeconds = 0.5f;
    static constexpr float kSpecialShrinkSeconds = 0.1f;

    engine::Event<> OnComplete;
    engine::Event<> OnSpecialClicked;
    engine::Event<> OnFail;
    engine::Ref<engine::GameObject> ChatParent;
    engine::Ref<engine::GameObject> LoveParticlesParent;
    engine::Ref<engine::Sprite> RewardedIcon;
    engine::Ref<engine::Sprite> LoveIcon;
    std::vector<ChatSpeech> CurrentSpeechList;
    engine::Ref<engine::GameObject> SpecialButton;
    engine::Ref<engine::Image> SpecialButtonIcon;
    bool IsFinished = true;
    bool FinishedWithGift = false;

    void FillChat(const std::vector<ChatSpeech>& chatSpeeches, bool haveSpecialButton);
    void OnClick(bool isCorrectChoice);
    void OnSpecialButtonClicked();
    void SpecialButtonRewarded(bool isWatched);
    void DisableChat();

    int CurrentChatPart() const { return _currentChatPart; }
    bool StepPending() const { return _stepPending; }
    engine::Text* PositiveText() const { return _positiveText.get(); }
    engine::Text* NegativeText() const { return _negativeText.get(); }

    static void RegisterOperations(engine::Operations<HandleDatesChatInteractionController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    void ShowNextEntry();
    void HandOverFlower();
    void ScaleChat(float to, float seconds, engine::Ease ease, std::function<void()> done = {});

    engine::Ref<engine::Text> _positiveText;
    engine::Ref<engine::Text> _negativeText;
    int _currentChatPart = 0;
    bool _stepPending = false;
};

}  // namespace GameMechBehaviours::MiniGames
