/*
 * Turns the configured level order into a play list, loads one entry at a time and republishes the
 * minigame host's events as level events. Initialize builds the list, subscribes the handlers,
 * publishes the static session view and then loads the saved level. Each load replaces the session
 * record and the six one-shot relays before it announces the level, so listeners find both in
 * place. The score handlers change the record before they raise their own event, so a listener
 * that reads the view gets the new total.
 */
#include "core/levels/level_manager.h"

#include <limits>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/tutorial_manager.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/ads/bc_ad_utility.h"
#include "services/boot/game_type_registry.h"

namespace Managers {

using GameMechBehaviours::Level::LevelData;

ENGINE_REGISTER_COMPONENT(LevelManager);

engine::Event<bool> LevelManager::LevelDataLoaded;
engine::Event<> LevelManager::LevelSessionStarted;
engine::Event<> LevelManager::FrontMicroGameStarted;
engine::Event<> LevelManager::FrontMicroGameFinished;
engine::Event<> LevelManager::EndMicroGameStarted;
engine::Event<> LevelManager::EndMicroGameFinished;
engine::Event<const MiniGameResult&> LevelManager::LevelSessionCompleted;
engine::Event<> LevelManager::LevelRestarted;
engine::Event<> LevelManager::MoneyCountChanged;
engine::Event<int, const FeedbackList&> LevelManager::Scored;
engine::Event<int, const FeedbackList&> LevelManager::SecondaryScored;
engine::Event<int, const FeedbackList&> LevelManager::NonMiniGameRelatedScoreUpdated;
engine::Event<int, const FeedbackList&> LevelManager::NonMiniGameRelatedSecondaryScoreUpdated;

namespace {
// Saved indices can be anything the store holds; a negative one still names a record.
int PositiveModulo(int index, int count) {
    // The C++ remainder takes the sign of the index: -4 % 3 is -1, and adding 3 before the second
    // remainder gives 2. The count must be above zero, so callers check for an empty list first.
    return ((index % count) + count) % count;
}

// Backs the static accessors. The view is owned here and not by the manager, so a pointer from
// Session() outlives the manager, until a reset or another Initialize replaces the view.
struct ClassState {
    bool isInitialized = false;
    std::unique_ptr<LevelManager::SessionData> session;
};
// A function-local static is built on first use, so code that runs during static initialization
// can call this whatever the order of the source files.
ClassState& S() {
    static ClassState s;
    return s;
}

// Brings the class state back to its starting values and drops the subscribers of the static
// events. A new static event needs its own line here, or its subscribers outlive the reset.
ENGINE_STATIC_RESET([] {
    S() = ClassState{};
    LevelManager::LevelDataLoaded.Clear();
    LevelManager::LevelSessionStarted.Clear();
    LevelManager::FrontMicroGameStarted.Clear();
    LevelManager::FrontMicroGameFinished.Clear();
    LevelManager::EndMicroGameStarted.Clear();
    LevelManager::EndMicroGameFinished.Clear();
    LevelManager::LevelSessionCompleted.Clear();
    LevelManager::LevelRestarted.Clear();
    LevelManager::MoneyCountChanged.Clear();
    LevelManager::Scored.Clear();
    LevelManager::SecondaryScored.Clear();
    LevelManager::NonMiniGameRelatedScoreUpdated.Clear();
    LevelManager::NonMiniGameRelatedSecondaryScoreUpdated.Clear();
});

// The services read the running level by these names.
[[maybe_unused]] const bool registeredForServices = [] {
    using V = GameTypeRegistry::Value;
    // This runs during static initialization, before a manager exists. That works because the
    // getters below look the session up when they are called, not when they are registered.
    GameTypeRegistry::RegisterType("Managers.LevelManager");
    GameTypeRegistry::RegisterType("Managers.LevelManager+SessionData");
    GameTypeRegistry::RegisterProperty("Managers.LevelManager+SessionData", "CurrentLevelIndex",
                                       [] {
                                           // With no session a default-constructed value goes out
                                           // instead of a level index.
                                           auto* s = LevelManager::Session();
                                           return s ? V(s->CurrentLevelIndex()) : V();
                                       });
    GameTypeRegistry::RegisterProperty("Managers.LevelManager+SessionData", "CurrentLevelID", [] {
        auto* s = LevelManager::Session();
        if (!s) return V();
        LevelIDs id = s->CurrentLevelID();
        // Number and name travel together, so a reader needs no knowledge of the enum: ABc goes
        // out as 2802 with the text "ABc".
        return V(GameTypeRegistry::EnumValue{static_cast<int>(id), ToString(id)});
    });
    return true;
}();
}  // namespace

LevelManager::SessionData::SessionData(LevelManager* manager) : _manager(manager) {}

// Follows the manager reference anew for each read. A load replaces the record, so the returned
// pointer must not be kept across LoadLevel.
const LevelManager::PrivateSessionData* LevelManager::SessionData::Current() const {
    const LevelManager* m = _manager.get();
    return m ? m->_currentSession.get() : nullptr;
}

// The fallback Aa is also a real code, so this result alone does not tell whether a level is
// loaded.
LevelIDs LevelManager::SessionData::CurrentLevelID() const {
    return Read(LevelIDs::Aa, [](const PrivateSessionData& s) { return s.CurrentLevelId; });
}
int LevelManager::SessionData::CurrentLevelIndex() const {
    return Read(0, [](const PrivateSessionData& s) { return s.CurrentLevelIndex; });
}
// Wraps the stored index the same way as LoadLevel, so it gives the position of the record that
// was loaded: index 4 with three records gives 1. The empty check keeps the remainder from
// dividing by zero.
int LevelManager::SessionData::ModdedLevelIndex() const {
    auto* s = Current();
    const LevelManager* m = _manager.get();
    if (!s || !m || m->_levels.empty()) return 0;
    return PositiveModulo(s->CurrentLevelIndex, static_cast<int>(m->_levels.size()));
}
int LevelManager::SessionData::CurrentLevelSessionShreddedCount() const {
    return Read(0, [](const PrivateSessionData& s) { return s.ThisLevelShreddedMoneyCount; });
}
int LevelManager::SessionData::CurrentLevelSessionPlacedCount() const {
    return Read(0, [](const PrivateSessionData& s) { return s.ThisLevelPlacedMoneyCount; });
}
int LevelManager::SessionData::CurrentLevelSessionStartMoneyCount() const {
    return Read(0, [](const PrivateSessionData& s) { return s.MoneyCount(); });
}
MiniGameTypes LevelManager::SessionData::MiniGameType() const {
    // Two cases end in the same fallback: there is no record, or there is one whose kind is unset.
    return Read(MiniGameTypes::NotTheFather, [](const PrivateSessionData& s) { return s.MiniGameType.value_or(MiniGameTypes::NotTheFather); });
}
int LevelManager::SessionData::Score() const {
    return Read(0, [](const PrivateSessionData& s) { return s.Score; });
}
int LevelManager::SessionData::SecondaryScore() const {
    return Read(0, [](const PrivateSessionData& s) { return s.SecondaryScore; });
}
int LevelManager::SessionData::MiniGameLevelIndex() const {
    return Read(0, [](const PrivateSessionData& s) { return s.MiniGameLevelIndex; });
}
bool LevelManager::SessionData::IsPrimaryMoneyBubbledLevel() const {
    return Read(false, [](const PrivateSessionData& s) { return s.IsPrimaryMoneyBubbledLevel(); });
}
bool LevelManager::SessionData::IsSecondaryMoneyBubbledLevel() const {
    return Read(false, [](const PrivateSessionData& s) { return s.IsSecondaryMoneyBubbledLevel(); });
}
bool LevelManager::SessionData::IsKeyUsingLevel() const {
    return Read(false, [](const PrivateSessionData& s) { return s.IsKeyUsingLevel(); });
}
bool LevelManager::SessionData::HasPlayedThisMiniGameBefore() const {
    return Read(false, [](const PrivateSessionData& s) { return s.HasPlayedThisMiniGameBefore(); });
}
// Returned by value, so the caller's text survives the next load, which destroys the record it
// came from.
std::string LevelManager::SessionData::GameDescription() const {
    return Read(std::string(), [](const PrivateSessionData& s) { return s.GameDescription(); });
}
std::string LevelManager::SessionData::GameType() const {
    return Read(std::string(), [](const PrivateSessionData& s) { return s.GameType(); });
}

bool LevelManager::IsInitialized() {
    return S().isInitialized;
}

const LevelManager::SessionData* LevelManager::Session() {
    return S().session.get();
}

// Walks the order and not the records, so a code listed twice plays twice, and the first record
// with a matching code wins. For the order Ba, Ca, Ra, Da with records for Ba and Ra, the play
// list becomes Ba, Ra and kept holds 0 and 2.
void LevelManager::Initialize(const LevelDataList& levelList) {
    const auto& records = levelList.Levels;
    const std::vector<LevelIDs> order = GameConfig::LevelOrder();
    std::vector<LevelData> playList;
    std::vector<size_t> kept;  // order positions that found a record
    std::string skipped;
    for (size_t i = 0; i < order.size(); ++i) {
        auto it = std::find_if(records.begin(), records.end(),
                               [&](const LevelData& d) { return d.LevelID() == order[i]; });
        if (it == records.end()) {
            skipped += (skipped.empty() ? "" : ", ") + ToString(order[i]);
            continue;
        }
        playList.push_back(*it);
        kept.push_back(i);
    }
    // One line for all of them: the built-in order names far more codes than have records.
    if (!skipped.empty())
        engine::Log::Warning("Level order codes without a level record are skipped ({} of {}): {}",
                             order.size() - kept.size(), order.size(), skipped);
    // The micro-game orders are indexed by play-list position: drop the skipped codes' entries
    // too, so the rest stay with their levels.
    if (kept.size() != order.size()) {
        // With 0 and 2 kept out of four codes, the entries 1, 3, 5, 7 become 1, 5. A list of
        // another length than the order has no entry per code to drop, so it is handed back
        // unchanged.
        auto align = [&](const std::vector<int>& entries) {
            if (entries.size() != order.size()) return entries;
            std::vector<int> out;
            for (size_t i : kept) out.push_back(entries[i]);
            return out;
        };
        // Only the micro-game lists are written back, not the level order. If Initialize runs
        // again with the same order, the shortened lists no longer match its length and are left
        // as they are.
        GameConfig::SetFrontMicroGameOrder(align(GameConfig::FrontMicroGameOrder()));
        GameConfig::SetEndMicroGameOrder(align(GameConfig::EndMicroGameOrder()));
    }

    _levels = std::move(playList);
    // Leaving here, ahead of the subscriptions, means no handler is connected for a manager that
    // has nothing to play.
    if (_levels.empty()) {
        engine::Log::Error("{}", kNoLevelsFound);
        return;
    }

    // The manager listens to its own event: the relay for the host's MiniGameFinished raises it,
    // and that leads to OnLevelSessionCompleted.
    LevelSessionCompleted.Add(this, &LevelManager::OnLevelSessionCompleted);
    UI::Panels::GamePanelUI::RestartLevelClicked.Add(this, &LevelManager::OnRestartLevelClicked);
    MiniGameSystemManager::MiniGameScored.Add(this, &LevelManager::OnMiniGameScored);
    MiniGameSystemManager::MiniGameSecondaryScored.Add(this,
                                                       &LevelManager::OnMiniGameSecondaryScored);
    MiniGameSystemManager::MiniGameRestartedWithoutOwnRestartOption.Add(
        this, &LevelManager::OnMiniGameRestartedWithoutOwnRestartOption);
    MiniGameSystemManager::MiniGameRestartedWithHasOwnRestartOption.Add(
        this, &LevelManager::OnMiniGameRestartedWithHasOwnRestartOption);
    GameDataManager::RealScoreUpdated.Add(this, &LevelManager::OnRealScoreUpdated);
    GameDataManager::RealSecondaryScoreUpdated.Add(this,
                                                   &LevelManager::OnRealSecondaryScoreUpdated);

    // The view has to exist before the load below, because listeners of LevelDataLoaded may call
    // Session().
    S().session = std::make_unique<SessionData>(this);

    LoadLevel(GameDataManager::CurrentLevel(), false);
    // Set after the load, so during the very first LevelDataLoaded IsInitialized() still answers
    // false.
    S().isInitialized = true;
}

// Collects everything the level needs once per load. Apart from the two scores, which the handlers
// keep adding to, the values set here stay fixed until the next load.
std::unique_ptr<LevelManager::PrivateSessionData> LevelManager::BuildSession(
    int levelIndex, const LevelData& record) const {
    auto s = std::make_unique<PrivateSessionData>();
    s->MiniGameType = record.MiniGameType();
    // The index is stored unwrapped, so progress keeps counting past the end of the list: with
    // three records, index 4 is followed by 5 and not by 2.
    s->CurrentLevelIndex = levelIndex;
    s->MiniGameLevelIndex = record.MiniGameLevel();
    s->CurrentLevelId = record.LevelID();
    s->Score = GameDataManager::Score();
    s->SecondaryScore = GameDataManager::SecondaryScore();
    // Settings and the played flag are kept per game letter and not per code, so Da and Db share
    // those of D.
    const std::string letter = GameLetterOf(record.LevelID());
    s->_gameType = letter;
    s->_isPrimaryMoneyBubbledLevel = GameConfig::CanGameShowPrimaryMoneyBubble(letter);
    s->_isSecondaryMoneyBubbledLevel = GameConfig::CanGameShowSecondaryMoneyBubble(letter);
    s->_isKeyUsingLevel = GameConfig::CanGameShowCollectableKeys(letter);
    s->_gameDescription = GameConfig::GetMiniGameDescription(letter);
    // A missing preference reads as 0 and so as not played. This is a snapshot: finishing the
    // level writes the preference but leaves this record alone.
    s->_hasPlayedThisMiniGameBefore =
        engine::PlayerPrefs::GetInt(kMiniGamePlayedKeyPrefix + letter, 0) > 0;
    return s;
}

void LevelManager::LoadLevel(int levelIndex, bool restarted) {
    if (_levels.empty()) {
        engine::Log::Error("{}", kNoLevelsFound);
        return;
    }
    // The level after this one, and the number shown for it, count one up from the index.
    if (levelIndex == std::numeric_limits<int>::max()) {
        engine::Log::Warning("LevelManager: level index {} has no level after it; {} is loaded",
                             levelIndex, levelIndex - 1);
        // Without this step, the + 1 in LoadNextLevel and GetNextMiniGameType would overflow a
        // signed int, which is undefined behaviour.
        --levelIndex;
    }
    _currentLevelData =
        _levels[static_cast<size_t>(PositiveModulo(levelIndex, static_cast<int>(_levels.size())))];
    // Relays of the previous load that never fired are still connected. They must go before new
    // ones are attached, or one host event would raise the level event twice.
    DetachRelays();
    _currentSession = BuildSession(levelIndex, _currentLevelData);
    AttachRelays();
    // Raised only now because a listener may start the minigame at once; the start event would be
    // lost if the relays were not yet attached.
    LevelDataLoaded.Raise(restarted);
    // Comes after the listeners have run, and for restarts as well as for new levels.
    BC_AdUtility::ShowInterstitialAd("");
}

void LevelManager::LoadNextLevel() {
    if (!_currentSession) return;
    LoadLevel(_currentSession->CurrentLevelIndex + 1, false);
}

// Looks one index ahead without loading: at index 2 of three records, position 3 wraps to 0 and
// the first record's kind is returned.
MiniGameTypes LevelManager::GetNextMiniGameType() const {
    if (_levels.empty() || !_currentSession) return MiniGameTypes::NotTheFather;
    const int count = static_cast<int>(_levels.size());
    return _levels[static_cast<size_t>(PositiveModulo(_currentSession->CurrentLevelIndex + 1, count))]
        .MiniGameType();
}

// Fills slots 0 to 5, one per host event. The slots must be empty on entry, since overwriting an
// attached one would lose the means to disconnect it.
void LevelManager::AttachRelays() {
    using Host = MiniGameSystemManager;
    // Each relay is one-shot: it lets go of the host's event before raising the level's own.
    auto attach = [this](size_t slot, auto& hostEvent, auto makeHandler) {
        // The detach function is stored before Add has returned a token. Sharing the token's
        // storage lets detach read the value that is filled in afterwards.
        auto token = std::make_shared<engine::EventToken>();
        Relay& relay = _relays[slot];
        relay.attached = true;
        relay.detach = [&hostEvent, token] { return hostEvent.Remove(*token); };
        *token = hostEvent.Add(makeHandler([this, slot] {
            Relay& r = _relays[slot];
            // The flag makes a second release of the same slot do nothing.
            if (r.attached && r.detach) r.detach();
            r.attached = false;
        }));
    };
    // The order inside each handler matters. A listener may load another level during the raise,
    // which puts a new relay in this slot; releasing after the raise would then disconnect the new
    // relay instead of the spent one.
    attach(0, Host::MiniGameStarted, [](auto release) {
        return [release](MiniGameTypes) {
            release();
            LevelSessionStarted.Raise();
        };
    });
    // The host's kind argument is dropped here, as listeners can read it from the session view,
    // while the result is passed on.
    attach(1, Host::MiniGameFinished, [](auto release) {
        return [release](MiniGameTypes, const MiniGameResult& result) {
            release();
            LevelSessionCompleted.Raise(result);
        };
    });
    attach(2, Host::FrontMicroGameStarted, [](auto release) {
        return [release](MiniGameTypes) {
            release();
            FrontMicroGameStarted.Raise();
        };
    });
    attach(3, Host::FrontMicroGameFinished, [](auto release) {
        return [release](MiniGameTypes) {
            release();
            FrontMicroGameFinished.Raise();
        };
    });
    attach(4, Host::EndMicroGameStarted, [](auto release) {
        return [release](MiniGameTypes) {
            release();
            EndMicroGameStarted.Raise();
        };
    });
    attach(5, Host::EndMicroGameFinished, [](auto release) {
        return [release](MiniGameTypes) {
            release();
            EndMicroGameFinished.Raise();
        };
    });
}

// Resetting each slot also frees its detach function and token. A repeated call, or one before the
// first load, finds nothing attached.
void LevelManager::DetachRelays() {
    for (auto& relay : _relays) {
        if (relay.attached && relay.detach) relay.detach();
        relay = Relay{};
    }
}

int LevelManager::attachedRelayCount() const {
    int n = 0;
    for (auto& relay : _relays) n += relay.attached;
    return n;
}

// The relay handlers hold a plain pointer to this manager, so they must leave the host's events
// before it is gone.
void LevelManager::OnDestroy() {
    DetachRelays();
}

// Stores the played flag for the game letter whatever the result was. It needs an existing view,
// which Initialize creates before the load that attaches the raising relay.
void LevelManager::OnLevelSessionCompleted(const MiniGameResult&) {
    TutorialManager::HideHand();
    auto* session = Session();
    if (!session->HasPlayedThisMiniGameBefore())
        engine::PlayerPrefs::SetInt(kMiniGamePlayedKeyPrefix + session->GameType(), 1);
}

// LevelRestarted goes out while the old record is still current. The reload then keeps the index
// but reads both scores anew from GameDataManager.
void LevelManager::OnRestartLevelClicked() {
    LevelRestarted.Raise();
    if (_currentSession) LoadLevel(_currentSession->CurrentLevelIndex, true);
}

void LevelManager::OnMiniGameRestartedWithoutOwnRestartOption() {
    OnRestartLevelClicked();
}

// The minigame restarts itself here, so the record and the relays stay as they are and no ad is
// requested.
void LevelManager::OnMiniGameRestartedWithHasOwnRestartOption() {
    LevelRestarted.Raise();
}

// The score is a change and not a total: a session at 100 that gets 10 stands at 110.
void LevelManager::OnMiniGameScored(int score, const FeedbackList& feedbackList) {
    if (_currentSession) _currentSession->Score += score;
    Scored.Raise(score, feedbackList);
}

void LevelManager::OnMiniGameSecondaryScored(int score, const FeedbackList& feedbackList) {
    if (_currentSession) _currentSession->SecondaryScore += score;
    SecondaryScored.Raise(score, feedbackList);
}

// Money that changes outside the minigame moves the same session total but goes out through a
// separate event, so listeners can tell the two apart. Spending arrives as a negative amount.
void LevelManager::OnRealScoreUpdated(int changeAmount, const FeedbackList& feedbackList) {
    if (_currentSession) _currentSession->Score += changeAmount;
    NonMiniGameRelatedScoreUpdated.Raise(changeAmount, feedbackList);
}

void LevelManager::OnRealSecondaryScoreUpdated(int changeAmount, const FeedbackList& feedbackList) {
    if (_currentSession) _currentSession->SecondaryScore += changeAmount;
    NonMiniGameRelatedSecondaryScoreUpdated.Raise(changeAmount, feedbackList);
}

}  // namespace Managers
