#pragma once
// An HTTP client for tests: it holds every request until the test answers it, and installs
// itself as the process's client for its lifetime.
#include <vector>

#include "engine/net/http.h"

namespace services::testing {

class FakeHttpClient final : public engine::net::IHttpClient {
public:
    struct Sent {
        engine::net::HttpRequest request;
        engine::net::HttpCompletion done;
        engine::net::RequestId id = 0;
        bool cancelled = false;
    };

    FakeHttpClient();
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    engine::net::RequestId Send(engine::net::HttpRequest request,
                                engine::net::HttpCompletion done) override;
    void Cancel(engine::net::RequestId id) override;

    // Runs the latest request's completion, as the main-thread queue would between frames; a
    // cancelled request is a test failure.
    void Answer(const engine::net::HttpResult& result);

    std::vector<Sent> sent;

private:
    engine::net::RequestId nextId_ = 0;
};

engine::net::HttpResult Reply(std::string body, long httpCode = 200);
engine::net::HttpResult NoReply(engine::net::HttpResult::Status status, std::string error);

}  // namespace services::testing
