#pragma once
// Runs ChatMaster's conversation: the girl's message, the player's answer (the truth or a lie),
// her reply after a typing pause, three times; then either her last message fails the level or
// she asks for a picture, and the fake one wins while the true one fails.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/text_mesh.h"
#include "minigames/chatmaster/chat_screen_controller.h"
#include "minigames/chatmaster/conversation_data.h"

namespace MiniGames::ChatMaster {

// How the answers went; its thresholds are never reached within the three answers of a game.
struct ChatScore {
    engine::Event<bool> OnChatOver;
    int Truth = 0;
    int Lie = 0;
    int GeneralScore = 0;

    void Check(bool message);
};

class ChatSystemManager : public engine::Script {
    ENGINE_COMPONENT(ChatSystemManager)
public:
    static constexpr int kAnswers = 3;
    static constexpr float kTypingStartDelay = 0.5f;
    static constexpr float kReplyDelay = 3.f;
    static constexpr float kScrollSeconds = 0.2f;
    static constexpr float kPictureReplyDelay = 1.5f;
    static constexpr float kLastMessageFailDelay = 5.f;
    static constexpr float kPictureFinishDelay = 3.f;
    static constexpr const char* kTypingStatus = "输入中...";
    static constexpr const char* kChattingStatus = "正在聊天";

    engine::Ref<MiniGames::ChatMaster::ChatScreenController> ChatScreenController;
    engine::Ref<MiniGames::ChatMaster::ConversationData> ConversationData;

    // true: the truth answer, false: the lie.
    void GetMessage(bool message);
    // true: the true picture.
    void SendPictureFromGallery(bool truth);
    void GetMessageFromGirlDelayed();
    void FinishChat(bool condition);

    const TextContext& current() const { return _currentConversation.Group.Data; }
    int answersGiven() const { return _answersGiven; }
    bool gameFinished() const { return _gameFinished; }
    const ChatScore& chatScore() const { return _chatScore; }

    void Start() override;
    void Reflect(engine::Fields& f) override;
    static void RegisterOperations(engine::Operations<ChatSystemManager>& ops);

private:
    void Scroll(float amount);
    void LabelButtons();

    engine::Ref<engine::GameObject> _truthPicture;
    engine::Ref<engine::GameObject> _liePicture;
    engine::Ref<engine::TextMesh> _statue;
    engine::Ref<engine::GameObject> _messageGroup;
    float _slideAmount = 0.5f;
    struct {
        ConversationGroup Group;
    } _currentConversation;
    TextContext _nextContext;
    ChatScore _chatScore;
    int _answersGiven = 0;
    bool _gameFinished = false;
    bool _pictureSent = false;
};

}  // namespace MiniGames::ChatMaster
