#pragma once
// The chat list of BlockTheBaby: three lists of lines (first wave, second wave, closing lines),
// where line i of a list is replaced by line i of the next once it slides out. It counts blocks
// and misses against the messages of the two sending waves and reports the result once.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/blockthebaby/message_line.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

// The blocks counted over the messages still to come, as a bar and a text such as "3/14".
struct ScoreBar {
    static constexpr float kPopDelay = 0.1f;
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kPopScale = 0.8f;

    engine::Ref<engine::GameObject> _group;
    engine::Ref<engine::Image> _bar;
    engine::Ref<engine::Text> _scoreText;
    int Denominator = 0;
    int _score = 0;

    void Activate();
    void Update(int denominator);
    void Denominate(int denominator);
    void Reflect(engine::Fields& f);
};

// One heart per life; a missed message's emoji flies to the next heart and explodes it.
struct HeartLives {
    engine::Event<bool> OnNoHeartLeft;
    std::vector<engine::Ref<engine::RectTransform>> Hearts;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    int Index = 0;
    int _callbackIndex = 0;

    engine::Vector2 GetHeartPosition();
    void HeartExplodeCallback();
    void LoseLive();
    void Reflect(engine::Fields& f);
};

class MessageLineManager : public engine::Script {
    ENGINE_COMPONENT(MessageLineManager)
public:
    static constexpr int kFirstWaveLines = 7;
    static constexpr float kChatScreenDelay = 4.5f;
    static constexpr float kChatScreenSeconds = 0.25f;
    static constexpr float kEmojiGrowScale = 1.75f;
    static constexpr float kEmojiGrowSeconds = 0.4f;
    static constexpr float kEmojiFlySeconds = 0.5f;

    engine::Ref<engine::GameObject> ChatScreen;

    void OpenChatScreen();
    void PickRandomGirl();
    void GetNewMessage(int id);
    void GetOfflineMessage(int id);
    void GainScore();
    void LoseHealth(engine::GameObject* babyEmoji);
    void FinishGame(bool isWin);
    void Dispose();

    // The messages to deal with: the lines of the two sending waves.
    int Total() const { return static_cast<int>(_messageLines.size() + _subMessageLines.size()); }
    bool gameFinished() const { return _gameFinished; }
    int misses() const { return _index; }
    int score() const { return _score; }
    ScoreBar& scoreBar() { return _scoreBar; }
    HeartLives& heartLives() { return _heartLives; }
    const std::vector<engine::Ref<MessageLine>>& messageLines() const { return _messageLines; }
    const std::vector<engine::Ref<MessageLine>>& subMessageLines() const {
        return _subMessageLines;
    }
    const std::vector<engine::Ref<MessageLine>>& offlineMessageLines() const {
        return _offlineMessageLines;
    }

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    ScoreBar _scoreBar;
    HeartLives _heartLives;
    std::vector<engine::Ref<MessageLine>> _messageLines;
    std::vector<engine::Ref<MessageLine>> _subMessageLines;
    std::vector<engine::Ref<MessageLine>> _offlineMessageLines;
    bool _gameFinished = false;
    int _index = 0;
    int _score = 0;
};

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
