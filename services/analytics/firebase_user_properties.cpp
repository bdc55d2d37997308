/*
 * Holds the current values in one State object, filled from the preferences at first access, and
 * sends each change through BC_AnalyticsUtility. The public setters hand a member pointer and a
 * property name to a few shared helpers, which differ in whether they store the value and whether
 * they also send a total. For stored values the property name is also the preference key, so
 * changing one loses the value kept under the old name. Revenue changes end by raising
 * UserLTVChanged, and the getters format their texts from the same State.
 */
#include "services/analytics/firebase_user_properties.h"

#include <cmath>
#include <memory>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/number_text.h"

namespace {

// A stored revenue part, or 0 (with an error) when the stored text is not a number.
double LoadRevenue(const char* key) {
    // A missing key reads as "0" and so parses without an error; only text that is present but
    // unreadable is reported.
    const std::string text = engine::PlayerPrefs::GetString(key, "0");
    if (auto value = NumberText::Parse(text)) return *value;
    BramblecastLogger::LogErrorFormat(
        "FirebaseUserProperties -> stored {0} \"{1}\" is not a number; counted as 0", {key, text});
    return 0;
}

// Constructing a State is the load: the initializers read the preferences, so these must be ready
// by the first access. The five texts, vxi and conversionValue have no stored source and start
// each run empty or 0.
struct State {
    std::string tracker, trackerName, configApplied, configInCache, uid;
    int countINT = engine::PlayerPrefs::GetInt("BC_count_INT", 0);
    int countRV = engine::PlayerPrefs::GetInt("BC_count_RV", 0);
    int countBanner = engine::PlayerPrefs::GetInt("BC_count_Banner", 0);
    int vxi = 0;
    int conversionValue = 0;
    double estINT = LoadRevenue("BC_estLTV_INT");
    double estRV = LoadRevenue("BC_estLTV_RV");
    double estBanner = LoadRevenue("BC_estLTV_Banner");
    int undisclosedINT = engine::PlayerPrefs::GetInt("BC_undisclosed_INT", 0);
    int undisclosedRV = engine::PlayerPrefs::GetInt("BC_undisclosed_RV", 0);
    int undisclosedBanner = engine::PlayerPrefs::GetInt("BC_undisclosed_Banner", 0);
};

// Loaded when the class is first used, from the store current then.
std::unique_ptr<State>& Holder() {
    static std::unique_ptr<State> s;
    return s;
}
State& S() {
    auto& s = Holder();
    if (!s) s = std::make_unique<State>();
    return *s;
}
engine::Event<double>& LtvChanged() {
    static engine::Event<double> e;
    return e;
}
// The next access after a reset loads a new State from the preferences, and listeners of the total
// have to register again.
ENGINE_STATIC_RESET([] {
    Holder().reset();
    LtvChanged().Clear();
});

void Send(const char* property, const std::string& text) {
    BC_AnalyticsUtility::SetUserProperty(property, text);
}

// Formats for sending and for the getters, never for storing. An amount of 0.0000001 reads
// "0.000000" here, while the stored general text keeps it, so small amounts still add up between
// runs.
std::string Revenue(double value) {
    return NumberText::Fixed(value, 6);
}

// The member pointer lets one helper serve all the text fields. The value is sent even when it
// equals the old one.
void SetText(std::string State::*field, const char* property, const std::string& value) {
    S().*field = value;
    Send(property, value);
}

// Like SetStoredInt but without the preference write, so the value is lost when the run ends.
void SetRunInt(int State::*field, const char* property, int value) {
    S().*field = value;
    Send(property, std::to_string(value));
}

// Memory, preferences and Firebase are updated in one call, so the getter, the stored number and
// the sent text agree.
void SetStoredInt(int State::*field, const char* property, int value) {
    S().*field = value;
    engine::PlayerPrefs::SetInt(property, value);
    Send(property, std::to_string(value));
}

// The field has to change first, because the total is computed from State: with RV at 0.1 and
// Banner at 0, setting INT to 0.25 sends "0.250000", then the total "0.350000". Listeners are
// called last, when the new value is already stored and sent. The value itself is not checked
// here.
void SetRevenue(double State::*field, const char* property, double value) {
    S().*field = value;
    engine::PlayerPrefs::SetString(property, NumberText::General(value));
    Send(property, Revenue(value));
    Send("BC_estLTV_ALL", FirebaseUserProperties::BC_estLTV_ALL());
    LtvChanged().Raise(FirebaseUserProperties::BC_estLTV_ALL_DOUBLE());
}

void IncreaseRevenue(double State::*field, const char* property, double amount) {
    // A negative amount is no revenue; a non-finite one would spoil the stored total for good.
    if (!std::isfinite(amount) || amount < 0) return;
    SetRevenue(field, property, S().*field + amount);
}

// The total is not stored; it is summed again from the three counts after the changed one is in
// place.
void SetUndisclosed(int State::*field, const char* property, int value) {
    SetStoredInt(field, property, value);
    Send("BC_undisclosed_ALL", FirebaseUserProperties::BC_undisclosed_ALL());
}

}  // namespace

// This setter and the six after it keep their values for the run only, so they must be set again
// in each run before ForceSetAllAgain has something to repeat.
void FirebaseUserProperties::SetBC_Tracker(const std::string& v) {
    SetText(&State::tracker, "BC_Tracker", v);
}
void FirebaseUserProperties::SetBC_TrackerName(const std::string& v) {
    SetText(&State::trackerName, "BC_TrackerName", v);
}
void FirebaseUserProperties::SetBC_UID(const std::string& v) {
    SetText(&State::uid, "BC_UID", v);
}
void FirebaseUserProperties::SetBC_ConfigApplied(const std::string& v) {
    SetText(&State::configApplied, "BC_ConfigApplied", v);
}
void FirebaseUserProperties::SetBC_ConfigInCache(const std::string& v) {
    SetText(&State::configInCache, "BC_ConfigInCache", v);
}
void FirebaseUserProperties::SetBC_VXI(int v) {
    SetRunInt(&State::vxi, "BC_VXI", v);
}
void FirebaseUserProperties::SetBC_ConversionValue(int v) {
    SetRunInt(&State::conversionValue, "BC_ConversionValue", v);
}

void FirebaseUserProperties::SetBC_count_INT(int v) {
    SetStoredInt(&State::countINT, "BC_count_INT", v);
}
void FirebaseUserProperties::SetBC_count_RV(int v) {
    SetStoredInt(&State::countRV, "BC_count_RV", v);
}
void FirebaseUserProperties::SetBC_count_Banner(int v) {
    SetStoredInt(&State::countBanner, "BC_count_Banner", v);
}
// The sum starts from the loaded count: with 4 stored by an earlier run, adding 1 stores and sends
// 5. A negative amount lowers the count and may take it below zero.
void FirebaseUserProperties::Increase_BC_count_INT(int a) {
    SetBC_count_INT(S().countINT + a);
}
void FirebaseUserProperties::Increase_BC_count_RV(int a) {
    SetBC_count_RV(S().countRV + a);
}
void FirebaseUserProperties::Increase_BC_count_Banner(int a) {
    SetBC_count_Banner(S().countBanner + a);
}

// Replaces the part without the test made by the Increase methods, so the caller answers for a
// finite, sensible value.
void FirebaseUserProperties::SetBC_estLTV_INT(double v) {
    SetRevenue(&State::estINT, "BC_estLTV_INT", v);
}
void FirebaseUserProperties::SetBC_estLTV_RV(double v) {
    SetRevenue(&State::estRV, "BC_estLTV_RV", v);
}
void FirebaseUserProperties::SetBC_estLTV_Banner(double v) {
    SetRevenue(&State::estBanner, "BC_estLTV_Banner", v);
}
// Returns silently for an amount that is refused; the caller gets no sign of it.
void FirebaseUserProperties::Increase_BC_estLTV_INT(double a) {
    IncreaseRevenue(&State::estINT, "BC_estLTV_INT", a);
}
void FirebaseUserProperties::Increase_BC_estLTV_RV(double a) {
    IncreaseRevenue(&State::estRV, "BC_estLTV_RV", a);
}
void FirebaseUserProperties::Increase_BC_estLTV_Banner(double a) {
    IncreaseRevenue(&State::estBanner, "BC_estLTV_Banner", a);
}

// Each change sends two properties, the part and then BC_undisclosed_ALL.
void FirebaseUserProperties::SetBC_undisclosed_INT(int v) {
    SetUndisclosed(&State::undisclosedINT, "BC_undisclosed_INT", v);
}
void FirebaseUserProperties::SetBC_undisclosed_RV(int v) {
    SetUndisclosed(&State::undisclosedRV, "BC_undisclosed_RV", v);
}
void FirebaseUserProperties::SetBC_undisclosed_Banner(int v) {
    SetUndisclosed(&State::undisclosedBanner, "BC_undisclosed_Banner", v);
}
void FirebaseUserProperties::Increase_BC_undisclosed_INT(int a) {
    SetBC_undisclosed_INT(S().undisclosedINT + a);
}
void FirebaseUserProperties::Increase_BC_undisclosed_RV(int a) {
    SetBC_undisclosed_RV(S().undisclosedRV + a);
}
void FirebaseUserProperties::Increase_BC_undisclosed_Banner(int a) {
    SetBC_undisclosed_Banner(S().undisclosedBanner + a);
}

// Like the other getters, it loads the State if this is the first use, so even a read touches the
// preferences.
std::string FirebaseUserProperties::BC_Tracker() {
    return S().tracker;
}
std::string FirebaseUserProperties::BC_TrackerName() {
    return S().trackerName;
}
std::string FirebaseUserProperties::BC_ConfigApplied() {
    return S().configApplied;
}
std::string FirebaseUserProperties::BC_ConfigInCache() {
    return S().configInCache;
}
std::string FirebaseUserProperties::BC_UID() {
    return S().uid;
}
std::string FirebaseUserProperties::BC_count_INT() {
    return std::to_string(S().countINT);
}
std::string FirebaseUserProperties::BC_count_RV() {
    return std::to_string(S().countRV);
}
std::string FirebaseUserProperties::BC_count_Banner() {
    return std::to_string(S().countBanner);
}
std::string FirebaseUserProperties::BC_VXI() {
    return std::to_string(S().vxi);
}
std::string FirebaseUserProperties::BC_ConversionValue() {
    return std::to_string(S().conversionValue);
}
// Rounds the sum, not the parts: three parts of 0.0000004 each read "0.000000", but their total of
// 0.0000012 reads "0.000001".
std::string FirebaseUserProperties::BC_estLTV_ALL() {
    return Revenue(BC_estLTV_ALL_DOUBLE());
}
std::string FirebaseUserProperties::BC_estLTV_INT() {
    return Revenue(S().estINT);
}
std::string FirebaseUserProperties::BC_estLTV_RV() {
    return Revenue(S().estRV);
}
std::string FirebaseUserProperties::BC_estLTV_Banner() {
    return Revenue(S().estBanner);
}
std::string FirebaseUserProperties::BC_undisclosed_ALL() {
    const State& s = S();
    return std::to_string(s.undisclosedINT + s.undisclosedRV + s.undisclosedBanner);
}
std::string FirebaseUserProperties::BC_undisclosed_INT() {
    return std::to_string(S().undisclosedINT);
}
std::string FirebaseUserProperties::BC_undisclosed_RV() {
    return std::to_string(S().undisclosedRV);
}
std::string FirebaseUserProperties::BC_undisclosed_Banner() {
    return std::to_string(S().undisclosedBanner);
}
// Adds the full doubles held in memory, so the total can differ in the last digits from one built
// out of the sent texts.
double FirebaseUserProperties::BC_estLTV_ALL_DOUBLE() {
    const State& s = S();
    return s.estINT + s.estRV + s.estBanner;
}

// Sends the values as they stand without storing them or raising UserLTVChanged. Values not yet
// set in this run go out as empty text or "0". The tests compare the order.
void FirebaseUserProperties::ForceSetAllAgain() {
    Send("BC_Tracker", BC_Tracker());
    Send("BC_TrackerName", BC_TrackerName());
    Send("BC_ConfigApplied", BC_ConfigApplied());
    Send("BC_ConfigInCache", BC_ConfigInCache());
    Send("BC_UID", BC_UID());
    Send("BC_count_INT", BC_count_INT());
    Send("BC_count_RV", BC_count_RV());
    Send("BC_count_Banner", BC_count_Banner());
    Send("BC_VXI", BC_VXI());
    Send("BC_ConversionValue", BC_ConversionValue());
    Send("BC_estLTV_ALL", BC_estLTV_ALL());
    Send("BC_estLTV_INT", BC_estLTV_INT());
    Send("BC_estLTV_RV", BC_estLTV_RV());
    Send("BC_estLTV_Banner", BC_estLTV_Banner());
    Send("BC_undisclosed_ALL", BC_undisclosed_ALL());
    Send("BC_undisclosed_INT", BC_undisclosed_INT());
    Send("BC_undisclosed_RV", BC_undisclosed_RV());
    Send("BC_undisclosed_Banner", BC_undisclosed_Banner());
}

// Hands out the event itself for registering; SetRevenue raises it, also when the new value equals
// the old one.
engine::Event<double>& FirebaseUserProperties::UserLTVChanged() {
    return LtvChanged();
}
