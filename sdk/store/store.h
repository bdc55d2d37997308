#pragma once
// Stand-in for the store's client: the in-app review flow (a request, then a launch with the
// request's answer) and links into the store. Both review steps answer on a later frame, with
// success or a scripted error code; the stand-in never shows anything, and like the real store
// it tells nobody whether the player rated. A link is recorded and never opened. Calls and
// answers are recorded to "store.jsonl".
//
// Settings (section "store"):
//   "requestResult": what a review-flow request answers: "NoError" (a flow) or an error name
//   "requestDelay":  when it answers, a Delay ({"frames": 1} by default)
//   "launchResult":  what a launch answers when its flow has ended: "NoError" or an error name
//   "launchDelay":   when the launched flow ends, a Delay ({"frames": 1} by default)
// The error names are those of StoreErrorCode below.
#include <functional>
#include <optional>
#include <string>

#include "engine/content/reflect.h"
#include "sdk/core/delivery.h"

namespace sdk {

enum class StoreErrorCode {
    NoError,
    StoreNotFound,
    ServiceUnavailable,
    InvalidRequest,
    InternalError,
};
const char* ToString(StoreErrorCode code);
std::optional<StoreErrorCode> ParseStoreErrorCode(const std::string& name);

// A request's answer: what a launch is given. Each request makes a new one.
struct ReviewFlow {
    int id = 0;
};

struct StoreSettings {
    std::string requestResult = "NoError";
    Delay requestDelay = Delay::Frames(1);
    std::string launchResult = "NoError";
    Delay launchDelay = Delay::Frames(1);
    void Reflect(engine::Fields& f);
};

class ReviewClient {
public:
    using RequestAnswer = std::function<void(StoreErrorCode, ReviewFlow)>;
    using LaunchAnswer = std::function<void(StoreErrorCode)>;

    static StoreSettings& Settings();

    // Each answers once, on the main thread after the scripted delay (or never).
    static void RequestReviewFlow(RequestAnswer onAnswer);
    static void LaunchReviewFlow(const ReviewFlow& flow, LaunchAnswer onAnswer);
};

class Store {
public:
    // Recorded as asked, never opened.
    static void OpenLink(const std::string& url);
};

}  // namespace sdk
