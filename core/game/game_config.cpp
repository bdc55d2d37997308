/*
 * Holds the game's settings in one static State and gives access to them through static getters
 * and setters. The level order comes either from SetLevelOrder or from LevelOrderParse, which
 * writes the built-in codes as quoted, comma-separated text and hands it to LevelOrderParser. The
 * parser splits each item into a front number, a level code and an end number, and fills three
 * lists that share an index. ResetToBuiltIn puts everything back by assigning a fresh State.
 */
#include "core/game/game_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace {

// The member initializers are the built-in values. A new setting needs only its default here to
// take part in the reset.
struct State {
    std::string _localLevelOrderParsedString;
    // The separator is three characters, quote, comma, quote, so a bare comma does not split
    // items.
    std::vector<std::string> STRINGSEPERATOR{"\",\""};
    // Keyed by the game letter without the variant suffix. An empty text means a known letter with
    // nothing to show and logs nothing, while a missing key logs a warning.
    std::map<std::string, std::string> _levelDescriptions{
        {"A", ""},
        {"B", ""},
        {"C", ""},
        {"D", "Follow The Mom"},
        {"E", "Don't Get Caught"},
        {"F", "Handle Double Date!"},
        {"G", ""},
        {"H", ""},
        {"I", "Clean The Evidence!"},
        {"J", ""},
        {"K", ""},
        {"L", ""},
        {"M", "Block 'Em All!"},
        {"N", "Hide In The Closet!"},
        {"O", ""},
        {"P", "Guess Right!"},
        {"Q", ""},
        {"R", "Gotta Catch Em All"},
        {"S", ""},
        {"T", "Lie or Truth?"},
        {"U", "Escape From Hospital!"},
        {"V", ""},
        {"W", "Take Some Selfies!"},
        {"X", ""},
        {"Y", "Find The Clues!"},
        {"Z", ""},
        {"AA", ""},
        {"AB", "Shoot The Dart!"},
    };
    // Codes may repeat; Ra, for example, comes up three times. None carries a number, so parsing
    // this list gives -1 for each front and end micro game.
    std::vector<std::string> _localLevelOrderArray{
        "Ba", "Ra", "Ha", "Ab",  "Ea", "Fa", "Pa", "Da", "Wa", "Ga", "Va", "Ia", "Ta", "Bb", "Oa",
        "Ma", "Pb", "Sa", "AAa", "Ka", "Na", "La", "Ob", "Fb", "Qa", "Ya", "Xa", "Ua", "Ca", "Ja",
        "Bc", "Ra", "Hb", "Ac",  "Ea", "Fa", "Pc", "Da", "Wa", "Ga", "Va", "Ia", "Ta", "Ba", "Oc",
        "Mb", "Pa", "Sa", "AAa", "Kb", "Nb", "La", "Oa", "Fb", "Qa", "Ya", "Xb", "Ub", "Cb", "Ja",
        "Bb", "Ra", "Ha", "Aa",  "Ea", "Fa", "Pb", "Da", "Wa", "Ga", "Va", "Ia", "Ta", "Bc", "Ob",
        "Mc", "Pc", "Sa", "AAa", "Ka", "Na", "La", "Oc", "Fb", "Qa", "Ya", "Xa", "Ua", "Cc", "Ja",
    };
    // Starts empty, and LevelOrderParse takes empty to mean that no order has been set yet.
    std::vector<LevelIDs> _levelOrder;
    std::map<MiniGameTypes, std::map<std::string, std::string>> _miniGameConfigs;
    // After parsing, entry i of this list and of the next belongs to level i, with -1 for no
    // number. The separate setters do not keep the lengths equal.
    std::vector<int> _frontMicroGameOrder;
    std::vector<int> _endMicroGameOrder;
    std::vector<std::string> _gamesHavingPrimaryMoneyBubble;
    std::vector<std::string> _gamesHavingSecondaryMoneyBubble;
    std::vector<std::string> _gamesHavingKeyBubble;
    std::vector<std::string> _gamesHavingToolset;
    std::vector<std::string> _gamesHavingTutorialHand{"L", "S", "W"};
    bool _useSound = false;
    bool _useSkipFailScreen = false;
    bool _useDelayForFail = false;
    bool _canShowKeySlotsOverlay = false;
    bool _isDescriptionsActive = false;
    int _rateUsShowInEachXCall = 9999;
    int _showRateUsAfterLevel = 9999;
    int _normalChestMinScore = 50;
    int _normalChestMaxScore = 500;
    int _megaChestMinScore = 750;
    int _megaChestMaxScore = 1500;
    float _sensitivity = 7.0f;
    float _adShowWithADelayAmount = 0.0f;
    bool _isRoseButtonRewarded = false;
    // Letters whose missing description has been reported.
    std::set<std::string> _reportedMissingDescriptions;
};

// Built on the first call, so code that runs during another file's static initialization still
// gets a constructed state.
State& S() {
    static State state;
    return state;
}

ENGINE_STATIC_RESET([] { GameConfig::ResetToBuiltIn(); });

bool Contains(const std::vector<std::string>& list, const std::string& letter) {
    return std::find(list.begin(), list.end(), letter) != list.end();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits as a 32-bit value; -1 when there is none or it does not fit.
int DigitsValue(const std::string& digits) {
    if (digits.empty()) return -1;
    int value = 0;
    // from_chars reports a range error for text such as "99999999999", so the caller gets -1 just
    // as for no digits. "007" gives 7.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || p != digits.data() + digits.size()) return -1;
    return value;
}

// Moves both ends inward past whitespace; text of only spaces gives an empty string. The casts
// matter because isspace is undefined for negative char values.
std::string TrimmedSpace(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

engine::Event<> GameConfig::SensitivityChanged;

void GameConfig::ResetToBuiltIn() {
    // This also empties the set of reported letters, so a missing description can be logged again.
    S() = State{};
    // Subscribers are dropped without being raised, so one that cached the old sensitivity is not
    // told of the reset.
    SensitivityChanged.Clear();
}

// This getter and the list getters below return copies, so a caller can keep or change the result
// without touching the state.
std::vector<LevelIDs> GameConfig::LevelOrder() {
    return S()._levelOrder;
}
std::vector<int> GameConfig::FrontMicroGameOrder() {
    return S()._frontMicroGameOrder;
}
std::vector<int> GameConfig::EndMicroGameOrder() {
    return S()._endMicroGameOrder;
}
std::vector<std::string> GameConfig::GamesHavingPrimaryMoneyBubble() {
    return S()._gamesHavingPrimaryMoneyBubble;
}
std::vector<std::string> GameConfig::GamesHavingSecondaryMoneyBubble() {
    return S()._gamesHavingSecondaryMoneyBubble;
}
std::vector<std::string> GameConfig::GamesHavingKeyBubble() {
    return S()._gamesHavingKeyBubble;
}
std::vector<std::string> GameConfig::GamesHavingToolset() {
    return S()._gamesHavingToolset;
}
std::vector<std::string> GameConfig::GamesHavingTutorialHand() {
    return S()._gamesHavingTutorialHand;
}

bool GameConfig::CanShowKeySlotsOverlay() {
    return S()._canShowKeySlotsOverlay;
}
bool GameConfig::IsDescriptionsActive() {
    return S()._isDescriptionsActive;
}
bool GameConfig::UseSkipFailScreen() {
    return S()._useSkipFailScreen;
}
bool GameConfig::UseDelayForFail() {
    return S()._useDelayForFail;
}
bool GameConfig::UseSound() {
    return S()._useSound;
}
int GameConfig::RateUsShowInEachXCall() {
    return S()._rateUsShowInEachXCall;
}
int GameConfig::ShowRateUsAfterLevel() {
    return S()._showRateUsAfterLevel;
}
// The four chest limits have no setter here, so they stay at the values in State.
int GameConfig::NormalChestMinScore() {
    return S()._normalChestMinScore;
}
int GameConfig::NormalChestMaxScore() {
    return S()._normalChestMaxScore;
}
int GameConfig::MegaChestMinScore() {
    return S()._megaChestMinScore;
}
int GameConfig::MegaChestMaxScore() {
    return S()._megaChestMaxScore;
}
float GameConfig::Sensitivity() {
    return S()._sensitivity;
}
float GameConfig::AdShowWithADelayAmount() {
    return S()._adShowWithADelayAmount;
}
bool GameConfig::IsRoseButtonRewarded() {
    return S()._isRoseButtonRewarded;
}
void GameConfig::set_IsRoseButtonRewarded(bool value) {
    S()._isRoseButtonRewarded = value;
}

// Null until a key has been set for the type. The pointer leads into the stored map, so it shows
// keys added later but must not be kept across ResetToBuiltIn.
const std::map<std::string, std::string>* GameConfig::GetMiniGameConfig(
    MiniGameTypes miniGameType) {
    auto it = S()._miniGameConfigs.find(miniGameType);
    return it == S()._miniGameConfigs.end() ? nullptr : &it->second;
}

std::string GameConfig::GetMiniGameDescription(const std::string& miniGameLabel) {
    auto& s = S();
    auto it = s._levelDescriptions.find(miniGameLabel);
    if (it != s._levelDescriptions.end()) return it->second;
    // insert reports true only for a label not yet in the set, so repeated lookups of one letter
    // log a single warning.
    if (s._reportedMissingDescriptions.insert(miniGameLabel).second)
        engine::Log::Warning("No description for the game letter \"{}\"; it shows none",
                             miniGameLabel);
    return "";
}

// The five checks compare the whole string and its case: with "L" in a list, "L" matches and "La"
// does not. Callers must pass the letter, not the level code.
bool GameConfig::CanGameShowPrimaryMoneyBubble(const std::string& gameType) {
    return Contains(S()._gamesHavingPrimaryMoneyBubble, gameType);
}
bool GameConfig::CanGameShowSecondaryMoneyBubble(const std::string& gameType) {
    return Contains(S()._gamesHavingSecondaryMoneyBubble, gameType);
}
bool GameConfig::CanGameShowCollectableKeys(const std::string& gameType) {
    return Contains(S()._gamesHavingKeyBubble, gameType);
}
bool GameConfig::CanGameShowToolset(const std::string& gameType) {
    return Contains(S()._gamesHavingToolset, gameType);
}
bool GameConfig::CanGameTutorialHand(const std::string& gameType) {
    return Contains(S()._gamesHavingTutorialHand, gameType);
}

// Leaves the micro game lists as they are. Passing an empty list lets a later LevelOrderParse fill
// in the built-in order.
void GameConfig::SetLevelOrder(const std::vector<LevelIDs>& levelOrder) {
    S()._levelOrder = levelOrder;
}
void GameConfig::SetFrontMicroGameOrder(const std::vector<int>& frontMicroGameOrder) {
    S()._frontMicroGameOrder = frontMicroGameOrder;
}
void GameConfig::SetEndMicroGameOrder(const std::vector<int>& endMicroGameOrder) {
    S()._endMicroGameOrder = endMicroGameOrder;
}
void GameConfig::SetPrimaryMoneyBubbleGames(const std::vector<std::string>& moneyBubbleGames) {
    S()._gamesHavingPrimaryMoneyBubble = moneyBubbleGames;
}
void GameConfig::SetSecondaryMoneyBubbleGames(const std::vector<std::string>& moneyBubbleGames) {
    S()._gamesHavingSecondaryMoneyBubble = moneyBubbleGames;
}
void GameConfig::SetKeyUsingGames(const std::vector<std::string>& keyBubbleGames) {
    S()._gamesHavingKeyBubble = keyBubbleGames;
}
void GameConfig::SetToolsetUsingGames(const std::vector<std::string>& toolsetGames) {
    S()._gamesHavingToolset = toolsetGames;
}
void GameConfig::SetTutorialHandGames(const std::vector<std::string>& tutorialGames) {
    S()._gamesHavingTutorialHand = tutorialGames;
}
void GameConfig::SetMiniGameConfig(MiniGameTypes miniGameType, const std::string& key,
                                   const std::string& value) {
    // The first key for a type creates its map; setting the same key again overwrites the value.
    S()._miniGameConfigs[miniGameType][key] = value;
}

void GameConfig::SetSensitivity(float sensitivity) {
    // An unchanged value returns early, so setting 7.0 on a fresh state raises nothing.
    if (sensitivity == S()._sensitivity) return;
    S()._sensitivity = sensitivity;
    // Raised after the store, so a subscriber that reads Sensitivity gets the new value.
    SensitivityChanged.Raise();
}

void GameConfig::SetAdShowDelay(float delay) {
    S()._adShowWithADelayAmount = delay;
}
void GameConfig::SetDescriptionStatus(bool state) {
    S()._isDescriptionsActive = state;
}
void GameConfig::SetRateUsShowInEachXCall(int x) {
    S()._rateUsShowInEachXCall = x;
}
void GameConfig::SetShowRateUsAfterLevel(int x) {
    S()._showRateUsAfterLevel = x;
}
void GameConfig::SetUseSkipFailScreen(bool state) {
    S()._useSkipFailScreen = state;
}
void GameConfig::SetUseDelayForFail(bool state) {
    S()._useDelayForFail = state;
}
void GameConfig::SetUseSound(bool state) {
    S()._useSound = state;
}
void GameConfig::SetCanShowKeySlotsOverlay(bool canShow) {
    S()._canShowKeySlotsOverlay = canShow;
}
// Writes the same field as set_IsRoseButtonRewarded, so the last call of either one wins.
void GameConfig::SetRoseRewarded(bool isRewarded) {
    S()._isRoseButtonRewarded = isRewarded;
}

const std::vector<std::string>& GameConfig::LocalLevelOrderArray() {
    return S()._localLevelOrderArray;
}
// Empty until LevelOrderParse has built the text.
const std::string& GameConfig::LocalLevelOrderParsedString() {
    return S()._localLevelOrderParsedString;
}

void GameConfig::LevelOrderParse() {
    auto& s = S();
    // An order that was set or parsed earlier is kept, which also makes a second call do nothing.
    if (!s._levelOrder.empty()) return;
    std::string text;
    const auto& codes = s._localLevelOrderArray;
    for (size_t i = 0; i < codes.size(); ++i) {
        text += '"';
        text += codes[i];
        // For the codes Ba and Ra the text becomes "Ba","Ra"" with two closing quotes.
        // CSVToStringArray strips the whole run of quotes at each end, so the items are still Ba
        // and Ra.
        text += i + 1 < codes.size() ? "\"," : "\"\"";
    }
    s._localLevelOrderParsedString = text;
    LevelOrderParser(s._localLevelOrderParsedString);
}

// Strips the outer quotes, then cuts at each separator: "Ba","Ra" becomes Ba","Ra and then the two
// items. Empty text, or text of only quotes, gives one empty item and not an empty list.
std::vector<std::string> GameConfig::CSVToStringArray(const std::string& commaSeparatedValues) {
    size_t b = 0, e = commaSeparatedValues.size();
    while (b < e && commaSeparatedValues[b] == '"') ++b;
    while (e > b && commaSeparatedValues[e - 1] == '"') --e;
    const std::string body = commaSeparatedValues.substr(b, e - b);
    const std::string& sep = S().STRINGSEPERATOR[0];
    std::vector<std::string> items;
    size_t from = 0;
    while (true) {
        size_t at = body.find(sep, from);
        if (at == std::string::npos) {
            // The rest after the last separator is an item too, even when it is empty.
            items.push_back(body.substr(from));
            break;
        }
        items.push_back(body.substr(from, at - from));
        from = at + sep.size();
    }
    return items;
}

void GameConfig::LevelOrderParser(const std::string& levelOrderCSV) {
    if (levelOrderCSV.empty()) return;
    const auto items = CSVToStringArray(levelOrderCSV);
    // Results are collected in locals, so a bad code at any position leaves the previous order and
    // both number lists untouched.
    std::vector<LevelIDs> codes(items.size());
    std::vector<int> fronts(items.size(), -1);
    std::vector<int> ends(items.size(), -1);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        size_t at = 0;
        // Three runs are read in turn: "12Ba3" gives front 12, name Ba and end 3, while plain "Ba"
        // leaves both numbers empty. Digits count as the front number only at the very start of
        // the item.
        std::string front;
        while (at < item.size() && IsDigit(item[at])) front += item[at++];
        std::string name;
        while (at < item.size() && !IsDigit(item[at])) name += item[at++];
        std::string end;
        while (at < item.size() && IsDigit(item[at])) end += item[at++];
        // Spaces around the name land in the name run, so they are trimmed before the lookup.
        auto code = ParseLevelIDs(TrimmedSpace(name));
        if (!code) {
            engine::Log::Error("{}", kLevelOrderError);
            return;
        }
        codes[i] = *code;
        fronts[i] = DigitsValue(front);
        ends[i] = DigitsValue(end);
    }
    auto& s = S();
    // All three lists are replaced together, which keeps their lengths and indices matched.
    s._levelOrder = codes;
    s._frontMicroGameOrder = fronts;
    s._endMicroGameOrder = ends;
}
