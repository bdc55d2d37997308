#pragma once
// An HTTP client for tests, put in the process client's place for its lifetime. Requests are
// kept in order; a test answers them (or a reply rule answers each as it is sent). Answers run
// on the main thread in the next frame, like the real client's; a cancelled request is never
// answered.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace sdk::testing {

class FakeHttpClient final : public engine::net::IHttpClient {
public:
    using Rule =
        std::function<std::optional<engine::net::HttpResult>(const engine::net::HttpRequest&)>;

    FakeHttpClient();
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    engine::net::RequestId Send(engine::net::HttpRequest request,
                                engine::net::HttpCompletion done) override;
    void Cancel(engine::net::RequestId id) override;

    // Every request sent, in order.
    const std::vector<engine::net::HttpRequest>& requests() const { return requests_; }
    // Requests neither answered nor cancelled.
    std::size_t unanswered() const;

    // Answers the oldest unanswered request; false when there is none.
    bool Reply(long httpCode, const std::string& body);
    bool Answer(const engine::net::HttpResult& result);
    // Answers each later request as it is sent, unless the rule returns nothing (left open).
    void set_rule(Rule rule) { rule_ = std::move(rule); }

    static engine::net::HttpResult Ok(const std::string& body, long httpCode = 200);
    static engine::net::HttpResult Failure(engine::net::HttpResult::Status status,
                                           const std::string& error);

private:
    struct Open {
        engine::net::RequestId id;
        engine::net::HttpCompletion done;
    };
    void Deliver(engine::net::RequestId id, engine::net::HttpCompletion done,
                 const engine::net::HttpResult& result);

    std::vector<engine::net::HttpRequest> requests_;
    std::vector<Open> open_;
    // Shared with the queued answers, which may run after the client is gone.
    std::shared_ptr<std::vector<engine::net::RequestId>> cancelled_ =
        std::make_shared<std::vector<engine::net::RequestId>>();
    engine::net::RequestId next_ = 1;
    Rule rule_;
};

}  // namespace sdk::testing
