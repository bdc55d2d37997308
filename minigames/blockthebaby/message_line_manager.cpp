/*
 * Conducts the chat: Awake numbers and wires the lines, the opening tween starts the first wave,
 * and each line that slides out calls in the line with the same index from the next list. Blocks
 * raise _score and misses raise _index, and both are measured against Total() - _index, the
 * messages that can still be blocked. A miss also sends its emoji to a heart, and the third heart
 * to explode ends the game as a loss. FinishGame sets _gameFinished, detaches the lines and passes
 * the result on.
 */
#include "minigames/blockthebaby/message_line_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "core/feedback/vibration_manager.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/blockthebaby/block_the_baby_minigame_manager.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

ENGINE_REGISTER_COMPONENT(MessageLineManager);

namespace {
// The first wave's start delays, in seconds, one range per line.
constexpr std::array<std::array<float, 2>, MessageLineManager::kFirstWaveLines> kFirstWaveDelays{
    {{4, 7}, {1, 2}, {4, 7}, {1, 2}, {1, 2}, {4, 7}, {1, 2}}};

void Finish(bool isWin) {
    if (auto* m = BlockTheBabyMinigameManager::Instance()) m->Finish(isWin);
}

// Checks the lists in order and describes the first mismatch: sizes 7, 6, 7 stop at the second
// check. Each list must be at least as long as the one before because a line is followed by the
// one with its own index.
std::string ListProblem(size_t first, size_t second, size_t closing) {
    if (first != MessageLineManager::kFirstWaveLines)
        return fmt::format(
            "the first wave holds {} lines; it starts exactly {}: more can never all be blocked, "
            "fewer leave starts without a line",
            first, MessageLineManager::kFirstWaveLines);
    if (second < first)
        return fmt::format("the second wave holds {} lines, fewer than the first wave's {}", second,
                           first);
    if (closing < second)
        return fmt::format("the closing lines are {}, fewer than the second wave's {}", closing,
                           second);
    return {};
}
}  // namespace

// --- ScoreBar ---

void ScoreBar::Reflect(engine::Fields& f) {
    f.Field("_group", _group);
    f.Field("_bar", _bar);
    f.Field("_scoreText", _scoreText);
}

void ScoreBar::Activate() {
    if (auto* g = _group.get())
        engine::Tween::Scale(g, {kPopScale, kPopScale, kPopScale}, kPopSeconds)
            .SetDelay(kPopDelay)
            .SetEase(engine::Ease::OutBack);
}

// The step is one over the messages left less one, so with 14 messages and no misses each block
// adds 1/13 and the bar is full at the 13th, one block before the win. Misses make later steps
// larger, and the clamp holds the fill at 1.
void ScoreBar::Update(int denominator) {
    Denominator = denominator;
    if (auto* bar = _bar.get()) {
        // With one message left the step would divide by zero: that block fills the bar.
        const float step = denominator > 1 ? 1.f / static_cast<float>(denominator - 1) : 1.f;
        bar->set_fillAmount(std::clamp(bar->fillAmount() + step, 0.f, 1.f));
    }
    _score += 1;
    if (auto* t = _scoreText.get()) t->set_text(fmt::format("{}/{}", _score, Denominator));
    if (Denominator == _score) Finish(true);
}

// Takes the count from before the miss and subtracts the miss itself: 14 with 3 blocks shows
// "3/13". If the blocks already equal the reduced count, the message just missed was the last one
// open, and that is a loss.
void ScoreBar::Denominate(int denominator) {
    Denominator = denominator;
    if (auto* t = _scoreText.get()) t->set_text(fmt::format("{}/{}", _score, denominator - 1));
    if (denominator - 1 == _score) Finish(false);
}

// --- HeartLives ---

void HeartLives::Reflect(engine::Fields& f) {
    f.Field("Hearts", Hearts);
    f.Field("Particles", Particles);
}

// Each call uses up one heart, even when the slot is empty or out of range and the result is (0,
// 0), so call it once per flight. Index counts departures and _callbackIndex arrivals; with two
// emojis in the air they can stand at 2 and 0.
engine::Vector2 HeartLives::GetHeartPosition() {
    engine::Vector2 at{0, 0};
    if (Index >= 0 && Index < static_cast<int>(Hearts.size()))
        if (auto* h = Hearts[static_cast<size_t>(Index)].get()) at = h->anchoredPosition();
    Index += 1;
    return at;
}

void HeartLives::HeartExplodeCallback() {
    // Arrivals count from 0, so this is true from the third one on. The limit is fixed here and
    // isn't taken from the size of Hearts. The false that is raised becomes the isWin of
    // FinishGame.
    if (_callbackIndex > 1) OnNoHeartLeft.Raise(false);
    // LoseLive and the particles both read _callbackIndex, so it may only advance after them;
    // otherwise the wrong heart would go out.
    LoseLive();
    if (_callbackIndex >= 0 && _callbackIndex < static_cast<int>(Particles.size()))
        if (auto* p = Particles[static_cast<size_t>(_callbackIndex)].get())
            p->gameObject()->SetActive(true);
    _callbackIndex += 1;
}

void HeartLives::LoseLive() {
    Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
    if (_callbackIndex >= 0 && _callbackIndex < static_cast<int>(Hearts.size()))
        if (auto* h = Hearts[static_cast<size_t>(_callbackIndex)].get())
            h->gameObject()->SetActive(false);
}

// --- MessageLineManager ---

void MessageLineManager::Reflect(engine::Fields& f) {
    f.Field("ChatScreen", ChatScreen);
    f.Field("_scoreBar", _scoreBar);
    f.Field("_heartLives", _heartLives);
    f.Field("_messageLines", _messageLines);
    f.Field("_subMessageLines", _subMessageLines);
    f.Field("_offlineMessageLines", _offlineMessageLines);
    f.Validate("_messageLines", [this] {
        return ListProblem(_messageLines.size(), _subMessageLines.size(),
                           _offlineMessageLines.size());
    });
}

void MessageLineManager::Awake() {
    for (size_t i = 0; i < _messageLines.size(); ++i) {
        auto* line = _messageLines[i].get();
        if (!line) continue;
        // Reset touches only the line's own references, not what its Awake prepares, so it doesn't
        // matter which of the two Awakes runs first.
        line->Reset();
        line->ID = static_cast<int>(i);
        line->OnBabyBlocked.Add(this, &MessageLineManager::GetNewMessage);
        line->OnBlockMissed.Add(this, &MessageLineManager::LoseHealth);
        line->ScoreGained.Add(this, &MessageLineManager::GainScore);
    }
    for (size_t i = 0; i < _subMessageLines.size(); ++i) {
        auto* line = _subMessageLines[i].get();
        if (!line) continue;
        line->Reset();
        line->ID = static_cast<int>(i);
        line->OnBabyBlocked.Add(this, &MessageLineManager::GetOfflineMessage);
        line->OnBlockMissed.Add(this, &MessageLineManager::LoseHealth);
        line->ScoreGained.Add(this, &MessageLineManager::GainScore);
    }
    for (size_t i = 0; i < _offlineMessageLines.size(); ++i) {
        auto* line = _offlineMessageLines[i].get();
        if (!line) continue;
        line->Reset();
        // Closing lines get an ID but no listeners, so they take no part in the score and nothing
        // follows them.
        line->ID = static_cast<int>(i);
    }
    OpenChatScreen();
    _heartLives.OnNoHeartLeft.Add(this, &MessageLineManager::FinishGame);
}

// Sending is started from the end of this tween, so without a ChatScreen no message goes out. The
// earliest one starts after 4.5 + 0.25 + 1 = 5.75 seconds.
void MessageLineManager::OpenChatScreen() {
    auto* screen = ChatScreen.get();
    if (!screen) return;
    engine::Tween::Scale(screen, {1, 1, 1}, kChatScreenSeconds)
        .SetDelay(kChatScreenDelay)
        .SetOnComplete([this] {
            if (auto* s = ChatScreen.get())
                if (auto* parent = s->transform()->parent()) parent->gameObject()->SetActive(true);
            PickRandomGirl();
            _scoreBar.Activate();
        });
}

// Picks no single line: every first-wave line is started, each after a random delay from the range
// at its own index. The smaller of the two sizes keeps i inside both the list and the table.
void MessageLineManager::PickRandomGirl() {
    const size_t n = std::min(_messageLines.size(), kFirstWaveDelays.size());
    for (size_t i = 0; i < n; ++i)
        if (auto* line = _messageLines[i].get())
            line->StartSending(
                Utilities::Random::Range(kFirstWaveDelays[i][0], kFirstWaveDelays[i][1]));
}

void MessageLineManager::GetNewMessage(int id) {
    if (id < 0 || id >= static_cast<int>(_subMessageLines.size())) {
        engine::Log::Error("MessageLineManager: no second-wave line {} to follow a first-wave line",
                           id);
        return;
    }
    if (auto* line = _subMessageLines[static_cast<size_t>(id)].get()) line->SlideInChat(true);
}

void MessageLineManager::GetOfflineMessage(int id) {
    if (id < 0 || id >= static_cast<int>(_offlineMessageLines.size())) {
        engine::Log::Error("MessageLineManager: no closing line {} to follow a second-wave line",
                           id);
        return;
    }
    // The offline look is set as soon as the slide begins, so the line already comes in with it.
    if (auto* line = _offlineMessageLines[static_cast<size_t>(id)].get()) {
        line->SlideInChat(false);
        line->status().Offline();
    }
}

void MessageLineManager::GainScore() {
    _score += 1;
    _scoreBar.Update(Total() - _index);
    // With 14 messages and 2 misses the 12th block wins, as 12 >= 14 - 2. ScoreBar::Update
    // compares its own count with the same number, so the two scores must rise together.
    if (_score >= Total() - _index) FinishGame(true);
}

void MessageLineManager::LoseHealth(engine::GameObject* babyEmoji) {
    if (_gameFinished) return;
    // Once there have been as many misses as hearts, a further one isn't counted and has no heart
    // to fly to; it only detaches the lines.
    if (_index >= static_cast<int>(_heartLives.Hearts.size())) {
        Dispose();
        return;
    }
    // Must come before _index goes up, because Denominate takes off this miss itself; the other
    // way round the text would drop by two.
    _scoreBar.Denominate(Total() - _index);
    _index += 1;
    // The miss has been counted by now; without an emoji only the flight and the heart's explosion
    // are left out.
    if (!babyEmoji) return;
    const float s = kEmojiGrowScale;
    engine::Tween::Scale(babyEmoji, {s, s, s}, kEmojiGrowSeconds)
        .SetEase(engine::Ease::OutBounce)
        .SetOnComplete([this, emoji = engine::Ref<engine::GameObject>(babyEmoji)] {
            auto* e = emoji.get();
            if (!e) return;
            engine::Transform* heartsParent = nullptr;
            if (!_heartLives.Hearts.empty())
                if (auto* first = _heartLives.Hearts[0].get()) heartsParent = first->parent();
            // A heart's anchored position is relative to its parent, so the emoji has to hang
            // under the same parent before it can fly there. The first heart's parent stands for
            // all of them.
            if (heartsParent) e->transform()->SetParent(heartsParent, true);
            engine::Tween::AnchoredPosition(e, _heartLives.GetHeartPosition(), kEmojiFlySeconds)
                .SetOnComplete([this, emoji] {
                    // Runs even if the emoji is gone by then, so that _callbackIndex keeps pace
                    // with the flights that were started.
                    _heartLives.HeartExplodeCallback();
                    if (auto* e2 = emoji.get()) e2->SetActive(false);
                });
        });
}

void MessageLineManager::FinishGame(bool isWin) {
    if (_gameFinished) return;
    // Set before the calls below, so that a second result arriving while they run is ignored.
    _gameFinished = true;
    Dispose();
    Finish(isWin);
}

void MessageLineManager::Dispose() {
    for (auto& ref : _messageLines)
        if (auto* line = ref.get()) {
            // Unsubscribes before line->Dispose, which looks at whether OnBlockMissed still has
            // listeners to decide about its miss relay.
            line->OnBabyBlocked.Remove(this, &MessageLineManager::GetNewMessage);
            line->OnBlockMissed.Remove(this, &MessageLineManager::LoseHealth);
            line->Dispose();
        }
    for (auto& ref : _subMessageLines)
        if (auto* line = ref.get()) {
            line->OnBabyBlocked.Remove(this, &MessageLineManager::GetOfflineMessage);
            line->OnBlockMissed.Remove(this, &MessageLineManager::LoseHealth);
            line->Dispose();
        }
}

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
