/*
 * Plays an ad mediation client from scripted settings. Requests, shows and consent calls are
 * recorded, and their answers follow through Deliver as a record and then an event. A request runs
 * Load, then Loaded or Failed; a show runs Show, perhaps a screen, then Finish. One heap-allocated
 * state holds settings, callbacks, consent and units. Generation counters drop outdated answers,
 * and Holder is tested again after delays and many events because the state may have been freed in
 * between.
 */
#include "sdk/mediation/mediation.h"

#include "engine/content/content.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "sdk/core/service_settings.h"
#include "sdk/mediation/stand_in_ad.h"
#include "sdk/mediation/stand_in_banner.h"
#include "sdk/mediation/stand_in_consent_dialog.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

constexpr const char* kMediation = "mediation";
constexpr const char* kNoFill = "No ads found";
constexpr const char* kAdScreen = "templates/mediation/stand_in_ad.json";
constexpr const char* kBannerStrip = "templates/mediation/stand_in_banner.json";
constexpr const char* kConsentDialog = "templates/mediation/stand_in_consent_dialog.json";
constexpr float kRewardCountdownSeconds = 5;

enum class Format { Banner, Interstitial, Rewarded };

// A unit comes into being in the map at its first lookup, not loaded and at generation 0. The map
// keeps references to its units valid while others are added.
struct Unit {
    bool loaded = false;
    // Moves on at every load, show and destroy, so an answer still on its way for an older
    // state of the unit is dropped.
    int generation = 0;
    // Banners: where the last request asked for it, and its placeholder strip once loaded.
    BannerPosition position = BannerPosition::BottomCenter;
    BannerSize size = BannerSize::Width320Height50;
    // Held as a reference that is tested before use; it stays empty when screens are off or the
    // template could not be opened.
    engine::Ref<engine::GameObject> strip;
};

// A load makes the dialog ready, a show uses that up and sets showing, and a choice clears showing
// and sets decided. Granting or revoking consent directly also sets decided, without a dialog.
struct Consent {
    bool ready = false;
    bool showing = false;
    bool decided = false;
    // Counts once decided is true; until then the scripted value is used in its place.
    bool canCollect = true;
    MediationConsentStatus status = MediationConsentStatus::Unknown;
    // Moves on at every load, so an older load's answer is dropped.
    int generation = 0;
};

struct State {
    MediationSettings settings;
    Consent consent;
    // AdMob's "npa" for the next requests; empty until a start names AdMob.
    std::string npa;
    MediationCallbacks events;
    // Set at the first call, while initialized waits for the delayed answer. Between the two, a
    // second call is already ignored though IsSdkInitialized still says false.
    bool initializeCalled = false;
    bool initialized = false;
    // Keyed by format as well as id, so one id used for an interstitial and a rewarded video has
    // two separate load states, although both read the same script.
    std::map<std::pair<Format, std::string>, Unit> units;
};
// A plain pointer, so it is still readable while other statics are destroyed at exit: a client
// that outlives the state (one held in a static) unsubscribes from nothing instead of from
// freed memory.
State*& Holder() {
    static State* s = nullptr;
    return s;
}
State& S() {
    State*& s = Holder();
    // Creates the state on demand. Code that may run after a reset must test Holder() first, since
    // calling S() there would build a fresh state instead of noticing that the old one is gone.
    if (!s) s = new State();
    return *s;
}
ENGINE_STATIC_RESET([] {
    // Clearing the pointer after the delete is what lets delayed answers see that the state is
    // gone; the next call to S() starts from defaults.
    delete Holder();
    Holder() = nullptr;
});
SDK_SETTINGS_SECTION(kMediation, [](engine::Fields& f) { S().settings.Reflect(f); });

Unit& UnitOf(Format format, const std::string& id) {
    // A lookup of an unknown unit adds it, so even asking whether an ad is ready creates an entry.
    return S().units[{format, id}];
}

// Runs `work` after `delay` only while the unit is still in the state it had when asked.
void DeliverFor(Format format, const std::string& id, const Delay& delay,
                std::function<void()> work) {
    // Taken at scheduling time. If one load moves the unit to generation 1 and a second moves it
    // to 2 before the first answers, the first answer still carries 1 and is dropped.
    const int generation = UnitOf(format, id).generation;
    Deliver(delay, [format, id, generation, work = std::move(work)] {
        // Holder() must be tested first, because UnitOf goes through S() and would create a new
        // state.
        if (!Holder() || UnitOf(format, id).generation != generation) return;
        work();
    });
}

void Record(const std::string& call, RecordJson args = RecordJson::object()) {
    ServiceRecords::Record(kMediation, call, std::move(args));
}

void RecordUnit(const std::string& call, const std::string& id, RecordJson more = {}) {
    RecordJson args = {{"adUnitId", id}};
    // The default argument is not an object and adds nothing. A key of the same name in the extra
    // fields replaces the ad unit id written above.
    if (more.is_object())
        for (auto& [k, v] : more.items()) args[k] = v;
    Record(call, std::move(args));
}

// A request goes out with the AdMob setting in force at that moment.
RecordJson WithNpa(RecordJson args) {
    // An empty setting leaves the key out of the record instead of writing an empty text.
    if (!S().npa.empty()) args["npa"] = S().npa;
    return args;
}

bool CanCollectNow() {
    const Consent& c = S().consent;
    // With a scripted true, the answer is true until RevokeConsent; after that the decided false
    // wins, whatever the script says.
    return c.decided ? c.canCollect : S().settings.consent.canCollect;
}

void ChangeStatus(MediationConsentStatus next, bool canCollect) {
    Consent& c = S().consent;
    const MediationConsentStatus old = c.status;
    // Must be read before the fields below change: setting decided switches CanCollectNow from the
    // script to the new value, and the comparison would then find no difference.
    const bool before = CanCollectNow();
    c.status = next;
    c.canCollect = canCollect;
    c.decided = true;
    // A repeat is silent. From Unknown, a first grant raises the event because the status differs,
    // even if collecting was already allowed; a second grant changes neither value and raises
    // nothing.
    if (old == next && before == canCollect) return;
    // Old and new values are captured, so two changes within one frame are reported as two
    // separate steps, each with its own values.
    Deliver(Delay::Frames(1), [old, next, canCollect] {
        if (!Holder()) return;
        Record("OnConsentStatusChangedEvent", {{"oldStatus", int(old)},
                                               {"newStatus", int(next)},
                                               {"canCollectPersonalInfo", canCollect}});
        S().events.OnConsentStatusChangedEvent.Raise(old, next, canCollect);
    });
}

void Choose(bool allow) {
    Consent& c = S().consent;
    // Lets one choice through for each show; a second answer to the same dialog finds showing
    // already cleared.
    if (!c.showing) return;
    c.showing = false;
    Record("ConsentDialogChoice", {{"choice", allow ? "allow" : "deny"}});
    ChangeStatus(allow ? MediationConsentStatus::Consented : MediationConsentStatus::Denied, allow);
}

ImpressionData MakeImpression(const std::string& id, Format format,
                              const ImpressionScript& script) {
    ImpressionData d;
    d.appVersion = "1.0";
    d.adUnitId = id;
    d.adUnitName = id;
    d.adUnitFormat = format == Format::Banner         ? "Banner"
                     : format == Format::Interstitial ? "Fullscreen"
                                                      : "Rewarded Video";
    // Derived from the unit id, so unit "a" gives "a-impression" for each of its impressions: the
    // text is predictable but does not tell two impressions apart.
    d.impressionId = id + "-impression";
    // A scripted null leaves the revenue unset, and JsonRepresentation then writes it as null.
    if (script.publisherRevenue.is_number())
        d.publisherRevenue = script.publisherRevenue.get<double>();
    d.adGroupId = script.adGroupId;
    d.adGroupName = script.adGroupName;
    d.adGroupType = "network";
    d.country = script.country;
    d.precision = script.precision;
    d.networkName = script.networkName;
    return d;
}

void TrackImpression(Format format, const std::string& id) {
    const ImpressionData data = MakeImpression(id, format, S().settings.Unit(id).impression);
    // The text form is parsed back so that the record holds a nested object with the same fields
    // the game gets from JsonRepresentation, not one long quoted string.
    RecordUnit("OnImpressionTrackedEvent", id,
               {{"impressionData", RecordJson::parse(data.JsonRepresentation())}});
    S().events.OnImpressionTrackedEvent.Raise(id, data);
}

// Screens live beside the scenes, so a scene change under an ad leaves the ad up.
template <typename T>
T* OpenTemplate(const char* path) {
    engine::World* world = engine::World::Current();
    // No world means no screen. Callers take the null as a sign to go on without one, so it is not
    // treated as an error here.
    if (!world) return nullptr;
    T* screen = engine::Instantiate<T>(engine::TemplateRef{path});
    if (!screen) return nullptr;
    // Named as authored, without the copy's suffix: scripts and tests find it by that name.
    screen->gameObject()->set_name(T::kTypeName);
    world->DontDestroyOnLoad(screen->gameObject());
    return screen;
}

void RemoveStrip(Unit& unit) {
    // Tested first so that the call is harmless for a unit with no strip, as on a first load or a
    // second destroy.
    if (unit.strip) engine::Destroy(unit.strip.get());
    unit.strip = nullptr;
}

void ShowStrip(const std::string& id) {
    if (!S().settings.screens) return;
    Unit& unit = UnitOf(Format::Banner, id);
    // The old strip goes before the new one is built; otherwise each reload of a banner would
    // leave another strip on the screen.
    RemoveStrip(unit);
    if (auto* banner = OpenTemplate<StandInBanner>(kBannerStrip)) {
        // Position and size come from the latest RequestBanner, which stores them before it starts
        // the load.
        banner->Place(id, unit.position, unit.size);
        unit.strip = banner->gameObject();
    }
}

void Loaded(Format format, const std::string& id) {
    const MediationUnitScript& script = S().settings.Unit(id);
    // Set before the events so that a handler that asks whether the ad is ready, or shows it
    // straight away, finds it loaded.
    UnitOf(format, id).loaded = true;
    auto& e = S().events;
    if (format == Format::Banner) {
        RecordUnit("OnAdLoadedEvent", id, {{"height", 50}});
        e.OnAdLoadedEvent.Raise(id, 50.f);
    } else if (format == Format::Interstitial) {
        RecordUnit("OnInterstitialLoadedEvent", id);
        e.OnInterstitialLoadedEvent.Raise(id);
    } else {
        RecordUnit("OnRewardedVideoLoadedEvent", id);
        e.OnRewardedVideoLoadedEvent.Raise(id);
    }
    // A loaded handler may have led to a reset, and both the script and the callbacks used below
    // live inside the freed state.
    if (!Holder()) return;
    // A negative time turns the event off; 0 is reported like any other time.
    if (script.responseTime >= 0) {
        RecordUnit("OnAdapterResponseTimeEvent", id, {{"responseTime", script.responseTime}});
        e.OnAdapterResponseTimeEvent.Raise(id, script.responseTime);
    }
    // A banner shows as soon as it loads; its impression follows at once.
    if (script.impressionAt == "load" ||
        (format == Format::Banner && script.impressionAt != "never"))
        TrackImpression(format, id);
    // Banners end in this branch and get no expiry. The strip goes up after the load and
    // impression events, and a scripted click then plays the whole clicked, expanded and collapsed
    // sequence.
    if (format == Format::Banner) {
        if (Holder()) ShowStrip(id);
        if (Holder() && script.click) {
            RecordUnit("OnAdClickedEvent", id);
            e.OnAdClickedEvent.Raise(id);
            RecordUnit("OnAdExpandedEvent", id);
            e.OnAdExpandedEvent.Raise(id);
            RecordUnit("OnAdCollapsedEvent", id);
            e.OnAdCollapsedEvent.Raise(id);
        }
        return;
    }
    // The expiry is tied to this load. If the load is generation 1 and the ad is shown, the unit
    // moves to 2, so the expiry is dropped and can't arrive for an ad already used.
    DeliverFor(format, id, script.expireAfter, [format, id] {
        UnitOf(format, id).loaded = false;
        // Moves the unit on so that other answers tied to the expired load are dropped as well.
        ++UnitOf(format, id).generation;
        if (format == Format::Interstitial) {
            RecordUnit("OnInterstitialExpiredEvent", id);
            S().events.OnInterstitialExpiredEvent.Raise(id);
        } else {
            RecordUnit("OnRewardedVideoExpiredEvent", id);
            S().events.OnRewardedVideoExpiredEvent.Raise(id);
        }
    });
}

void Failed(Format format, const std::string& id, const std::string& error) {
    UnitOf(format, id).loaded = false;
    auto& e = S().events;
    const char* name = format == Format::Banner         ? "OnAdFailedEvent"
                       : format == Format::Interstitial ? "OnInterstitialFailedEvent"
                                                        : "OnRewardedVideoFailedEvent";
    // Recorded before the event is raised, so a retry made by the handler appears in the log after
    // the failure that caused it.
    RecordUnit(name, id, {{"error", error}});
    if (format == Format::Banner)
        e.OnAdFailedEvent.Raise(id, error);
    else if (format == Format::Interstitial)
        e.OnInterstitialFailedEvent.Raise(id, error);
    else
        e.OnRewardedVideoFailedEvent.Raise(id, error);
}

void Load(Format format, const std::string& id) {
    const MediationUnitScript& script = S().settings.Unit(id);
    Unit& unit = UnitOf(format, id);
    // The earlier ad is given up as soon as a new one is asked for, even if this load goes on to
    // throw or gets no answer.
    unit.loaded = false;
    ++unit.generation;
    // Banners don't throw. A banner scripted as "raise" goes on to the delayed answer, where it is
    // neither a fill nor a no-fill and so fails with the scripted error text.
    if (script.load == "raise" && format != Format::Banner)
        throw MediationError("load failed for ad unit " + id);
    if (script.load == "never") return;
    // Outcome and text are copied so that the pending answer keeps what was scripted at the
    // request. Loaded looks the script up again for the details that follow a fill.
    const std::string outcome = script.load;
    const std::string errorText = script.errorText;
    DeliverFor(format, id, script.loadDelay, [format, id, outcome, errorText] {
        if (outcome == "fill")
            Loaded(format, id);
        else
            Failed(format, id, outcome == "noFill" ? std::string(kNoFill) : errorText);
    });
}

// The end of a show: an interstitial is dismissed; a rewarded video pays, when it does, then
// closes.
void Finish(Format format, const std::string& id, bool reward, const MediationReward& paid) {
    auto& e = S().events;
    // An interstitial ends with its dismissed event; the reward arguments have no effect on it.
    if (format == Format::Interstitial) {
        RecordUnit("OnInterstitialDismissedEvent", id);
        e.OnInterstitialDismissedEvent.Raise(id);
        return;
    }
    // The reward must come before the close, so a game that settles the outcome on the close event
    // already knows whether the player was paid.
    if (reward) {
        RecordUnit("OnRewardedVideoReceivedRewardEvent", id,
                   {{"label", paid.label}, {"amount", paid.amount}});
        e.OnRewardedVideoReceivedRewardEvent.Raise(id, paid.label, float(paid.amount));
        // The reward handler runs game code that may end in a reset; raising the close event would
        // then use freed callbacks.
        if (!Holder()) return;
    }
    RecordUnit("OnRewardedVideoClosedEvent", id);
    e.OnRewardedVideoClosedEvent.Raise(id);
}

// The player ends the show; its callbacks follow a moment later. False when there is no
// world to show it in or its template can't be built (logged): the show then ends on its own.
bool OpenScreen(Format format, const std::string& id, bool reward, const MediationReward& paid) {
    auto* ad = OpenTemplate<StandInAd>(kAdScreen);
    // On null no callback has been handed over, so the caller can still end the show by itself
    // without ending it twice.
    if (!ad) return false;
    const bool rewarded = format == Format::Rewarded;
    // A rewarded video opens with a countdown of 5 seconds, an interstitial with 0.
    ad->Open(rewarded ? "Rewarded video" : "Interstitial", id,
             rewarded ? kRewardCountdownSeconds : 0.f,
             [format, id, reward, paid](bool countedDown) {
                 // Once the finger that closed it is off the screen: what the game does on
                 // the close then finds no press on a screen that is already gone.
                 Deliver(Delay::Frames(2), [format, id, reward, paid, countedDown] {
                     // Both conditions must hold for payment: the script grants a reward and the
                     // screen reports that the countdown ran out. A rewarded video closed early
                     // gets its closed event and no reward.
                     if (Holder()) Finish(format, id, reward && countedDown, paid);
                 });
             });
    return true;
}

// The show starts on the next frame (shown callback and, when scripted so, the impression);
// the ad closes after the scripted duration.
void Show(Format format, const std::string& id) {
    const MediationUnitScript& script = S().settings.Unit(id);
    Unit& unit = UnitOf(format, id);
    // Comes before the loaded test, so this script throws even with nothing loaded, and a loaded
    // ad stays loaded after the throw.
    if (script.show == "raise") throw MediationError("show failed for ad unit " + id);
    // Showing a unit that isn't loaded raises no event; what remains is the record its caller
    // made.
    if (!unit.loaded) return;
    unit.loaded = false;
    // A show uses the ad up: a second call stops at the loaded test, and the new generation
    // cancels the pending expiry.
    ++unit.generation;
    const Delay duration = script.showDuration;
    // Once started, a show plays to its end whatever happens to the unit meanwhile.
    Deliver(Delay::Frames(1), [format, id, duration] {
        if (!Holder()) return;
        // Looked up again on the frame the show starts, so its outcome, click and reward follow
        // the settings of that moment, while the duration was fixed at the call.
        const MediationUnitScript& script = S().settings.Unit(id);
        auto& e = S().events;
        // Applies to rewarded videos alone; an interstitial with the same script value is shown as
        // usual.
        const bool failToPlay = format == Format::Rewarded && script.show == "failToPlay";
        if (failToPlay) {
            RecordUnit("OnRewardedVideoFailedToPlayEvent", id, {{"error", "Video failed to play"}});
            e.OnRewardedVideoFailedToPlayEvent.Raise(id, "Video failed to play");
        } else if (format == Format::Interstitial) {
            RecordUnit("OnInterstitialShownEvent", id);
            e.OnInterstitialShownEvent.Raise(id);
        } else {
            RecordUnit("OnRewardedVideoShownEvent", id);
            e.OnRewardedVideoShownEvent.Raise(id);
        }
        // The handlers above may have led to a reset, after which the script and the callbacks are
        // no longer there to read.
        if (!Holder()) return;
        if (!failToPlay && script.impressionAt == "show") TrackImpression(format, id);
        if (Holder() && !failToPlay && script.click) {
            if (format == Format::Interstitial) {
                RecordUnit("OnInterstitialClickedEvent", id);
                e.OnInterstitialClickedEvent.Raise(id);
            } else {
                RecordUnit("OnRewardedVideoClickedEvent", id);
                e.OnRewardedVideoClickedEvent.Raise(id);
                RecordUnit("OnRewardedVideoLeavingApplicationEvent", id);
                e.OnRewardedVideoLeavingApplicationEvent.Raise(id);
            }
        }
        // A video that failed to play pays nothing but still closes: the failed event comes first,
        // then, after the scripted duration, Finish raises the closed event.
        const bool reward = !failToPlay && script.reward;
        // The first reward in the list is the one paid. An empty list pays a default-built reward,
        // so the front of an empty vector is not read.
        MediationReward paid = script.rewards.empty() ? MediationReward{} : script.rewards.front();
        // Once a screen is open, the player ends the show and the scripted duration is not used.
        // With screens off, no world, a failed template or a failed video, the timer below ends
        // it.
        if (!failToPlay && S().settings.screens && OpenScreen(format, id, reward, paid)) return;
        Deliver(duration, [format, id, reward, paid] {
            if (Holder()) Finish(format, id, reward, paid);
        });
    });
}

RecordJson UnitList(const std::vector<std::string>& ids) {
    return {{"adUnitIds", ids}};
}

// A scripted choice outside its set is a field error.
void OneOf(engine::Fields& f, const char* field, const std::string& value,
           std::initializer_list<const char*> names) {
    // The match is exact, and an empty text passes only where the list names it, as it does for
    // the consent choice.
    for (const char* n : names)
        if (value == n) return;
    f.FieldError(field, "unknown value '" + value + "'");
}

}  // namespace

void MediationReward::Reflect(engine::Fields& f) {
    f.Field("label", label);
    f.Field("amount", amount);
}

void ImpressionScript::Reflect(engine::Fields& f) {
    f.Field("precision", precision);
    f.Field("networkName", networkName);
    f.Field("adGroupId", adGroupId);
    f.Field("adGroupName", adGroupName);
    f.Field("publisherRevenue", publisherRevenue);
    f.Field("country", country);
    // The field is held as raw JSON so that null can stand for no revenue; texts, flags and tables
    // are reported here.
    if (f.reading() && !publisherRevenue.is_null() && !publisherRevenue.is_number())
        f.FieldError("publisherRevenue", "expected a number or null");
}

void MediationUnitScript::Reflect(engine::Fields& f) {
    f.Field("load", load);
    f.Field("errorText", errorText);
    f.Field("loadDelay", loadDelay);
    f.Field("expireAfter", expireAfter);
    f.Field("show", show);
    f.Field("reward", reward);
    f.Field("showDuration", showDuration);
    f.Field("hasVideoRaises", hasVideoRaises);
    f.Field("click", click);
    f.Field("impression", impression);
    f.Field("impressionAt", impressionAt);
    f.Field("responseTime", responseTime);
    f.Field("rewards", rewards);
    // The checks below apply to values coming in; when the fields are being written out there is
    // nothing to report.
    if (!f.reading()) return;
    OneOf(f, "load", load, {"fill", "noFill", "error", "raise", "never"});
    OneOf(f, "show", show, {"ok", "raise", "failToPlay"});
    OneOf(f, "impressionAt", impressionAt, {"show", "load", "never"});
    // The library calls back through its own scene component, on the main thread.
    const std::pair<const char*, const Delay*> delays[] = {
        {"loadDelay", &loadDelay}, {"expireAfter", &expireAfter}, {"showDuration", &showDuration}};
    // Each delay is checked by itself, so two wrong ones give two errors, each under its own field
    // name.
    for (const auto& [name, delay] : delays)
        if (delay->thread != "main")
            f.FieldError(name, "this client answers on the main thread only");
}

void MediationConsentScript::Reflect(engine::Fields& f) {
    f.Field("applicable", applicable);
    f.Field("shouldShow", shouldShow);
    f.Field("canCollect", canCollect);
    f.Field("load", load);
    f.Field("failReason", failReason);
    f.Field("loadDelay", loadDelay);
    f.Field("choice", choice);
    f.Field("choiceDelay", choiceDelay);
    if (!f.reading()) return;
    OneOf(f, "applicable", applicable, {"yes", "no", "undecided"});
    OneOf(f, "load", load, {"ok", "fail", "never"});
    // The empty choice is valid: with no dialog screen it means that the dialog is shown and
    // nobody answers it.
    OneOf(f, "choice", choice, {"allow", "deny", ""});
    if (loadDelay.thread != "main")
        f.FieldError("loadDelay", "this client answers on the main thread only");
    if (choiceDelay.thread != "main")
        f.FieldError("choiceDelay", "this client answers on the main thread only");
}

void MediationSettings::Reflect(engine::Fields& f) {
    f.Field("consent", consent);
    f.Field("initialize", initialize);
    f.Field("networkReachable", networkReachable);
    f.Field("screens", screens);
    f.Field("units", units);
    f.Field("defaultUnit", defaultUnit);
    if (f.reading() && initialize.thread != "main")
        f.FieldError("initialize", "this client answers on the main thread only");
}

const MediationUnitScript& MediationSettings::Unit(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    // A unit is scripted as a whole: an id with its own entry takes nothing from the default unit.
    // The result refers into the settings, so it must not be kept beyond them or across a change
    // to the units.
    return it == units.end() ? defaultUnit : it->second;
}

std::string ImpressionData::JsonRepresentation() const {
    RecordJson j = {{"app_version", appVersion},
                    {"adunit_id", adUnitId},
                    {"adunit_name", adUnitName},
                    {"adunit_format", adUnitFormat},
                    {"id", impressionId},
                    {"currency", currency},
                    {"publisher_revenue",
                     publisherRevenue ? RecordJson(*publisherRevenue) : RecordJson(nullptr)},
                    {"adgroup_id", adGroupId},
                    {"adgroup_name", adGroupName},
                    {"adgroup_type", adGroupType},
                    {"adgroup_priority", adGroupPriority},
                    {"country", country},
                    {"precision", precision},
                    {"network_name", networkName},
                    {"network_placement_id", networkPlacementId}};
    return j.dump();
}

const char* ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopCenter:
            return "TopCenter";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Centered:
            return "Centered";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomCenter:
            return "BottomCenter";
        case BannerPosition::BottomRight:
            return "BottomRight";
    }
    // Fallback for a number outside the enum; each named position has returned by now.
    return "Centered";
}

const char* ToString(BannerSize size) {
    switch (size) {
        case BannerSize::Width300Height250:
            return "Width300Height250";
        case BannerSize::Width320Height50:
            return "Width320Height50";
        case BannerSize::Width336Height280:
            return "Width336Height280";
        case BannerSize::Width468Height60:
            return "Width468Height60";
        case BannerSize::Width728Height90:
            return "Width728Height90";
        case BannerSize::Width970Height90:
            return "Width970Height90";
        case BannerSize::Width970Height250:
            return "Width970Height250";
        case BannerSize::ScreenWidthHeight50:
            return "ScreenWidthHeight50";
        case BannerSize::ScreenWidthHeight90:
            return "ScreenWidthHeight90";
        case BannerSize::ScreenWidthHeight250:
            return "ScreenWidthHeight250";
        case BannerSize::ScreenWidthHeight280:
            return "ScreenWidthHeight280";
    }
    // Fallback for a number outside the enum, as for positions.
    return "Width320Height50";
}

MediationSettings& Mediation::Settings() {
    return S().settings;
}
MediationCallbacks& Mediation::Events() {
    return S().events;
}
MediationCallbacks* Mediation::LiveEvents() {
    // Unlike Events, this does not create the state. After a reset it answers null, so a client
    // that is only unsubscribing does not bring a new state to life.
    return Holder() ? &Holder()->events : nullptr;
}

void Mediation::InitializeSdk(const MediationSdkConfiguration& c) {
    RecordJson networks = RecordJson::array();
    for (const MediatedNetwork& n : c.mediatedNetworks)
        networks.push_back({{"name", n.name},
                            {"adapterConfigurationClassName", n.adapterConfigurationClassName},
                            {"mediationSettings", n.mediationSettings},
                            {"networkConfiguration", n.networkConfiguration}});
    State& s = S();
    // Read before the flag is set below; it separates the one effective call from later ones.
    const bool first = !s.initializeCalled;
    RecordJson args = {{"adUnitId", c.adUnitId},
                       {"logLevel", c.logLevel},
                       {"allowLegitimateInterest", c.allowLegitimateInterest},
                       {"mediatedNetworks", networks}};
    // The service starts once per process; a later call changes nothing.
    if (!first) args["ignored"] = true;
    // Comes before the early return so that ignored calls still appear in the log, marked as
    // ignored.
    Record("InitializeSdk", std::move(args));
    if (!first) return;
    s.initializeCalled = true;
    // Only an entry named exactly "AdMob" that carries the key changes the setting; with several
    // such entries the last one wins. Without one, the setting keeps its value.
    for (const MediatedNetwork& n : c.mediatedNetworks) {
        auto npa = n.mediationSettings.find("npa");
        if (n.name == "AdMob" && npa != n.mediationSettings.end()) s.npa = npa->second;
    }
    const std::string id = c.adUnitId;
    // The id is copied into the answer, as the caller's configuration may be gone by the time it
    // arrives.
    Deliver(s.settings.initialize, [id] {
        if (!Holder()) return;
        S().initialized = true;
        RecordUnit("OnSdkInitializedEvent", id);
        S().events.OnSdkInitializedEvent.Raise(id);
    });
}

bool Mediation::IsSdkInitialized() {
    return S().initialized;
}

void Mediation::ReportApplicationOpen(const std::string& iTunesAppId) {
    Record("ReportApplicationOpen", {{"iTunesAppId", iTunesAppId}});
}

void Mediation::EnableLocationSupport(bool shouldUseLocation) {
    Record("EnableLocationSupport", {{"shouldUseLocation", shouldUseLocation}});
}

std::string Mediation::GetSdkName() {
    return "Mediation stand-in 1.0";
}

bool Mediation::IsNetworkReachable() {
    return S().settings.networkReachable;
}

void Mediation::StartAudienceNetwork() {
    Record("StartAudienceNetwork");
}

void Mediation::StartIronSource(const std::string& appKey,
                                const std::vector<std::string>& adUnits) {
    // The key is a secret; the record only says whether one was given.
    Record("StartIronSource",
           {{"appKey", appKey.empty() ? RecordJson("") : ServiceRecords::Redacted()},
            {"adUnits", adUnits},
            {"demandOnly", true}});
}

void Mediation::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& ids) {
    Record("LoadInterstitialPluginsForAdUnits", UnitList(ids));
}

void Mediation::RequestInterstitialAd(const std::string& id, const std::string& keywords,
                                      const std::string& userDataKeywords) {
    // Recorded before Load, which can throw, so a request that fails at once is still in the log.
    RecordUnit("RequestInterstitialAd", id,
               WithNpa({{"keywords", keywords}, {"userDataKeywords", userDataKeywords}}));
    Load(Format::Interstitial, id);
}

bool Mediation::IsInterstitialReady(const std::string& id) {
    return UnitOf(Format::Interstitial, id).loaded;
}

void Mediation::ShowInterstitialAd(const std::string& id) {
    RecordUnit("ShowInterstitialAd", id);
    Show(Format::Interstitial, id);
}

void Mediation::DestroyInterstitialAd(const std::string& id) {
    RecordUnit("DestroyInterstitialAd", id);
    Unit& unit = UnitOf(Format::Interstitial, id);
    unit.loaded = false;
    // Drops a fill or an expiry still on its way. A show that has already begun does not look at
    // the generation and plays on.
    ++unit.generation;
}

void Mediation::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& ids) {
    Record("LoadRewardedVideoPluginsForAdUnits", UnitList(ids));
}

void Mediation::RequestRewardedVideo(const std::string& id, const std::string& keywords,
                                     const std::string& userDataKeywords, double latitude,
                                     double longitude, const std::string& customerId) {
    RecordUnit("RequestRewardedVideo", id,
               WithNpa({{"keywords", keywords},
                        {"userDataKeywords", userDataKeywords},
                        {"latitude", latitude},
                        {"longitude", longitude},
                        {"customerId", customerId}}));
    Load(Format::Rewarded, id);
}

bool Mediation::HasRewardedVideo(const std::string& id) {
    // Tested before the unit is looked at, so the scripted throw happens whether or not a video is
    // loaded.
    if (S().settings.Unit(id).hasVideoRaises)
        throw MediationError("has-video test failed for ad unit " + id);
    return UnitOf(Format::Rewarded, id).loaded;
}

void Mediation::ShowRewardedVideo(const std::string& id, const std::string& customData) {
    RecordUnit("ShowRewardedVideo", id, {{"customData", customData}});
    Show(Format::Rewarded, id);
}

std::vector<MediationReward> Mediation::GetAvailableRewards(const std::string& id) {
    // Comes straight from the script, so the rewards can be listed before a video has loaded.
    return S().settings.Unit(id).rewards;
}

void Mediation::SelectReward(const std::string& id, const MediationReward& reward) {
    RecordUnit("SelectReward", id, {{"label", reward.label}, {"amount", reward.amount}});
}

void Mediation::LoadBannerPluginsForAdUnits(const std::vector<std::string>& ids) {
    Record("LoadBannerPluginsForAdUnits", UnitList(ids));
}

void Mediation::RequestBanner(const std::string& id, BannerPosition position, BannerSize size,
                              const std::string& keywords, const std::string& userDataKeywords) {
    RecordUnit("RequestBanner", id,
               WithNpa({{"position", ToString(position)},
                        {"size", ToString(size)},
                        {"keywords", keywords},
                        {"userDataKeywords", userDataKeywords}}));
    Unit& unit = UnitOf(Format::Banner, id);
    // Stored before the load because the strip is placed from these fields when the banner fills.
    // A strip already up stays where it is until then.
    unit.position = position;
    unit.size = size;
    Load(Format::Banner, id);
}

void Mediation::ShowBanner(const std::string& id, bool show) {
    RecordUnit("ShowBanner", id, {{"show", show}});
    Unit& unit = UnitOf(Format::Banner, id);
    // Before the first fill, or with screens off, there is no strip and the call leaves just its
    // record.
    if (unit.strip) unit.strip->SetActive(show);
}

void Mediation::RefreshBanner(const std::string& id, const std::string& keywords,
                              const std::string& userDataKeywords) {
    // A refresh is recorded without starting a load, so it brings no new events and leaves the
    // strip as it is.
    RecordUnit("RefreshBanner", id,
               {{"keywords", keywords}, {"userDataKeywords", userDataKeywords}});
}

void Mediation::DestroyBanner(const std::string& id) {
    RecordUnit("DestroyBanner", id);
    Unit& unit = UnitOf(Format::Banner, id);
    unit.loaded = false;
    // Moves on so that a load still in flight can't put the strip back after the banner was
    // destroyed.
    ++unit.generation;
    RemoveStrip(unit);
}

std::optional<bool> Mediation::IsGdprApplicable() {
    const std::string& a = S().settings.consent.applicable;
    // Kept apart from "no": an empty result means not known yet, while false means the rules don't
    // apply.
    if (a == "undecided") return std::nullopt;
    return a == "yes";
}

bool Mediation::ShouldShowConsentDialog() {
    // Once the player has answered, the dialog is not asked for again in this process.
    return S().settings.consent.shouldShow && !S().consent.decided;
}

void Mediation::LoadConsentDialog() {
    Record("LoadConsentDialog");
    Consent& c = S().consent;
    c.ready = false;
    // Each load takes the next number. With two loads in a row, numbered 1 and 2, the answer to
    // the first no longer matches and only the second can make the dialog ready.
    const int generation = ++c.generation;
    const MediationConsentScript& script = S().settings.consent;
    if (script.load == "never") return;
    // The outcome and the reason are copied, so later changes to the settings don't alter an
    // answer on its way.
    const bool ok = script.load == "ok";
    const std::string reason = script.failReason;
    Deliver(script.loadDelay, [generation, ok, reason] {
        if (!Holder() || S().consent.generation != generation) return;
        if (ok) {
            S().consent.ready = true;
            Record("OnConsentDialogLoadedEvent");
            S().events.OnConsentDialogLoadedEvent.Raise();
        } else {
            Record("OnConsentDialogFailedEvent", {{"reason", reason}});
            S().events.OnConsentDialogFailedEvent.Raise(reason);
        }
    });
}

bool Mediation::IsConsentDialogReady() {
    return S().consent.ready;
}

void Mediation::ShowConsentDialog() {
    Record("ShowConsentDialog");
    Consent& c = S().consent;
    // Needs a finished load and no dialog already up; otherwise the call leaves its record and
    // nothing more.
    if (!c.ready || c.showing) return;
    // A load serves one show, so another dialog needs another LoadConsentDialog.
    c.ready = false;
    // Set now and not with the shown event a frame later, so a second call in that frame is turned
    // away even if a load has finished in between.
    c.showing = true;
    Deliver(Delay::Frames(1), [] {
        if (!Holder()) return;
        Record("OnConsentDialogShownEvent");
        S().events.OnConsentDialogShownEvent.Raise();
        if (!Holder()) return;
        if (S().settings.screens) {
            // With a screen open, the player's answer is the one that counts and the scripted
            // choice is skipped. If the template can't be opened, control falls through to the
            // script.
            if (auto* dialog = OpenTemplate<StandInConsentDialog>(kConsentDialog)) {
                dialog->Open([](bool allow) {
                    if (Holder()) Choose(allow);
                });
                return;
            }
        }
        const std::string choice = S().settings.consent.choice;
        // With an empty choice the dialog stays up unanswered: showing is cleared in Choose, which
        // is not scheduled here.
        if (choice.empty()) return;
        // The choice is copied, so what was scripted when the dialog appeared is what gets
        // answered after the delay.
        Deliver(S().settings.consent.choiceDelay, [choice] {
            if (Holder()) Choose(choice == "allow");
        });
    });
}

bool Mediation::CanCollectPersonalInfo() {
    return CanCollectNow();
}

MediationConsentStatus Mediation::CurrentConsentStatus() {
    return S().consent.status;
}

void Mediation::GrantConsent() {
    Record("GrantConsent");
    // Counts as a decision even without a dialog, so ShouldShowConsentDialog answers false from
    // here on. The new status is readable at once, while its event follows a frame later.
    ChangeStatus(MediationConsentStatus::Consented, true);
}

void Mediation::RevokeConsent() {
    Record("RevokeConsent");
    ChangeStatus(MediationConsentStatus::Denied, false);
}

void Mediation::SetAdMobNonPersonalizedAds(const std::string& npa) {
    Record("SetAdMobNonPersonalizedAds", {{"npa", npa}});
    // Replaces whatever InitializeSdk took from the network settings. Requests already recorded
    // keep the old value, and an empty text removes the key from later ones.
    S().npa = npa;
}

}  // namespace sdk
