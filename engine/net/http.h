#pragma once
// HTTP requests off the main thread. A request runs on a worker; its completion is posted to the
// main thread and runs there on a later frame, never inside Send. A cancelled request never
// calls back. Every request carries its own connect and total time limits: a request without
// them is refused (a completion with Status::Refused on a later frame), so nothing can hang.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                  // POST only
    double connectTimeoutSeconds = 0;  // required: > 0
    double totalTimeoutSeconds = 0;    // required: > 0
};

struct HttpResult {
    enum class Status {
        Ok,        // a reply arrived (any HTTP code: check httpCode)
        Failed,    // no reply: DNS, connection, TLS or protocol error
        TimedOut,  // the connect or total limit passed
        TooLarge,  // the reply passed the size cap; body is empty
        Refused,   // the request was malformed (no URL, no limits, unknown method)
    };
    Status status = Status::Failed;
    long httpCode = 0;
    std::string body;
    std::string error;  // empty when Ok

    bool ok() const { return status == Status::Ok && httpCode >= 200 && httpCode < 300; }
};

using RequestId = std::uint64_t;
using HttpCompletion = std::function<void(const HttpResult&)>;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Returns an id for Cancel; the completion runs on the main thread. Send and Cancel are
    // called on the main thread; a Send while no world runs is dropped with an error.
    virtual RequestId Send(HttpRequest request, HttpCompletion done) = 0;
    // The completion of `id` will not run, whether the request is running, finished with its
    // completion still queued, or unknown.
    virtual void Cancel(RequestId id) = 0;
};

// Replies are capped at this many bytes of body.
inline constexpr std::size_t kMaxReplyBytes = 64 * 1024;

// The process's client (libcurl, certificate checks on). Tests may put their own in its place
// with SetHttpClient; nullptr brings the real one back.
IHttpClient& Http();
void SetHttpClient(IHttpClient* client);

// Cancels what is still running and waits at most about `limitSeconds` for the workers to end;
// called when the application quits. No completion sent before it runs; a later Send starts
// the client again.
void ShutdownHttp(double limitSeconds = 1.0);

}  // namespace engine::net
