/*
 * Answers a review flow from settings: each call is recorded, its outcome is worked out at once,
 * and a lambda holding that outcome goes to Deliver with the scripted delay. The settings and the
 * flow counter share one static State that a static reset renews. Error codes appear as names in
 * settings and records, so ToString and ParseStoreErrorCode have to agree on them.
 */
#include "sdk/store/store.h"

#include <utility>

#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

constexpr const char* kStore = "store";

struct State {
    StoreSettings settings;
    int lastFlow = 0;
};
State& S() {
    static State s;
    return s;
}
// Renews the counter along with the settings, so flow ids start from 1 again after a reset.
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION(kStore, [](engine::Fields& f) { S().settings.Reflect(f); });

// Parsing searches this table only. A code that is added to the enum but not here would have no
// name that can be read back, and Scripted would turn that name into InternalError.
constexpr StoreErrorCode kCodes[] = {StoreErrorCode::NoError, StoreErrorCode::StoreNotFound,
                                     StoreErrorCode::ServiceUnavailable,
                                     StoreErrorCode::InvalidRequest, StoreErrorCode::InternalError};

// The settings were checked on reading; a name set from code that is not known is an error.
StoreErrorCode Scripted(const std::string& name) {
    return ParseStoreErrorCode(name).value_or(StoreErrorCode::InternalError);
}

// Complains only while fields are being read; when they are written, the value passes unchecked.
void CheckResult(engine::Fields& f, const char* key, const std::string& value) {
    if (f.reading() && !ParseStoreErrorCode(value))
        f.FieldError(key, "expected a store error code name, got '" + value + "'");
}

}  // namespace

const char* ToString(StoreErrorCode code) {
    switch (code) {
        case StoreErrorCode::NoError:
            return "NoError";
        case StoreErrorCode::StoreNotFound:
            return "StoreNotFound";
        case StoreErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case StoreErrorCode::InvalidRequest:
            return "InvalidRequest";
        case StoreErrorCode::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "InternalError";
}

// The match is exact, including case: "NoError" is found, "noerror" gives nullopt.
std::optional<StoreErrorCode> ParseStoreErrorCode(const std::string& name) {
    for (StoreErrorCode code : kCodes)
        if (name == ToString(code)) return code;
    return std::nullopt;
}

void StoreSettings::Reflect(engine::Fields& f) {
    f.Field("requestResult", requestResult);
    f.Field("requestDelay", requestDelay);
    f.Field("launchResult", launchResult);
    f.Field("launchDelay", launchDelay);
    // The checks come after the Field calls, because reading is what fills the strings they look
    // at.
    CheckResult(f, "requestResult", requestResult);
    CheckResult(f, "launchResult", launchResult);
}

StoreSettings& ReviewClient::Settings() {
    return S().settings;
}

void ReviewClient::RequestReviewFlow(RequestAnswer onAnswer) {
    State& s = S();
    // Incremented before use, so the first flow is 1 and 0 is left to mean that there is no flow.
    const int id = ++s.lastFlow;
    // Fixed at the time of the call: changing the settings while an answer is pending does not
    // alter that answer.
    const StoreErrorCode code = Scripted(s.settings.requestResult);
    ServiceRecords::Record(kStore, "RequestReviewFlow", {{"flow", id}});
    Deliver(s.settings.requestDelay, [id, code, onAnswer = std::move(onAnswer)] {
        const bool ok = code == StoreErrorCode::NoError;
        RecordJson args = {{"error", ToString(code)}};
        if (ok) args["flow"] = id;
        ServiceRecords::Record(kStore, "ReviewFlowAnswer", std::move(args));
        if (onAnswer) onAnswer(code, ReviewFlow{ok ? id : 0});
    });
}

void ReviewClient::LaunchReviewFlow(const ReviewFlow& flow, LaunchAnswer onAnswer) {
    State& s = S();
    // Copied out, since the caller's flow may be gone by the time the delayed lambda runs.
    const int id = flow.id;
    const StoreErrorCode code = Scripted(s.settings.launchResult);
    ServiceRecords::Record(kStore, "LaunchReviewFlow", {{"flow", id}});
    Deliver(s.settings.launchDelay, [id, code, onAnswer = std::move(onAnswer)] {
        ServiceRecords::Record(kStore, "ReviewFlowEnded",
                               {{"flow", id}, {"error", ToString(code)}});
        if (onAnswer) onAnswer(code);
    });
}

void Store::OpenLink(const std::string& url) {
    ServiceRecords::Record(kStore, "OpenLink", {{"url", url}, {"opened", false}});
}

}  // namespace sdk
