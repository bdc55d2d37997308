#pragma once
// The phone's screen in ChatMaster: the girl's and the player's bubbles, the two answer buttons
// and the picture gallery. The bubble index counts exchanges: the girl's message and the
// player's answer of one exchange share it.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "minigames/chatmaster/chat_bubble.h"
#include "minigames/chatmaster/chatter_player.h"

namespace MiniGames::ChatMaster {

// The two pictures the player may send once she asks for one.
struct PictureGallery {
    static constexpr float kOpenDelay = 4.5f;
    static constexpr float kGrowSeconds = 0.1f;

    engine::Ref<engine::Button> FakeImage;
    engine::Ref<engine::Button> TruthImage;

    void EnableImages();
    // Both stop answering taps (the first choice is the only one).
    void DisableImages();
    void Reflect(engine::Fields& f);
};

class ChatScreenController : public engine::Script {
    ENGINE_COMPONENT(ChatScreenController)
public:
    static constexpr float kButtonSeconds = 0.1f;
    static constexpr float kButtonsBackDelay = 1.f;
    static constexpr const char* kTruthSpecialText = "别再给我发短信了！";
    static constexpr const char* kLieSpecialText = "我爱你宝贝 <3";

    MiniGames::ChatMaster::PictureGallery PictureGallery;
    engine::Ref<MiniGames::ChatMaster::ChatterPlayer> ChatterPlayer;
    engine::Ref<engine::Animator> AwaitingIndicator;
    std::vector<engine::Ref<ChatBubble>> GirlChatBubbles;
    std::vector<engine::Ref<ChatBubble>> PlayerChatBubbles;
    engine::Ref<ChatBubble> GirlTruthSpecial;
    engine::Ref<ChatBubble> GirlLieSpecial;

    void DeleteText(bool isGirl, int index);
    void GetMessageFromGirl(const std::string& text);
    void GetSpecialMessageFromGirl(bool truth);
    void SendMessageToGirl(const std::string& text);
    void SetButtons(const std::string& lie, const std::string& truth);
    void EnableButtons();
    void DisableButtons();
    void DisposeButtons();

    engine::Button* lieButton() const { return _lieButton.get(); }
    engine::Button* truthButton() const { return _truthButton.get(); }
    int index() const { return _index; }

    void Start() override;
    void OnDisable() override;
    void Reflect(engine::Fields& f) override;

private:
    ChatBubble* Bubble(bool isGirl, int index) const;

    engine::Ref<engine::Text> _lieButtonText;
    engine::Ref<engine::Text> _truthButtonText;
    engine::Ref<engine::Button> _lieButton;
    engine::Ref<engine::Button> _truthButton;
    int _index = 0;
};

}  // namespace MiniGames::ChatMaster
