#pragma once
// An HTTP client for tests, put in the process client's place for its lifetime. It keeps every
// request in order and answers none until the test says how:
// - AnswerOldest answers the oldest open request the way the real client does: the completion
//   is posted to the main thread and runs in the next frame, never inside the call; a rule set
//   with set_rule answers each later request as it is sent, the same way.
// - AnswerLatestNow runs the latest request's completion inside the call, as if the main-thread
//   queue had just drained it, for tests that step through one request at a time.
// A cancelled request is never answered: AnswerOldest passes over it, a queued answer is
// dropped, and AnswerLatestNow on it is a test failure.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace engine::testing {

class FakeHttpClient final : public net::IHttpClient {
public:
    struct Sent {
        net::HttpRequest request;
        net::HttpCompletion done;
        net::RequestId id = 0;
        bool cancelled = false;
        bool answered = false;
    };
    using Rule = std::function<std::optional<net::HttpResult>(const net::HttpRequest&)>;

    FakeHttpClient();
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    net::RequestId Send(net::HttpRequest request, net::HttpCompletion done) override;
    void Cancel(net::RequestId id) override;

    // Every request sent, in order.
    const std::vector<Sent>& sent() const { return sent_; }
    // Requests neither answered nor cancelled.
    std::size_t unanswered() const;

    // Answers the oldest open request in the next frame; false when there is none.
    bool AnswerOldest(const net::HttpResult& result);
    // Runs the latest request's completion now.
    void AnswerLatestNow(const net::HttpResult& result);
    // Answers each later request as it is sent, unless the rule returns nothing (left open).
    void set_rule(Rule rule) { rule_ = std::move(rule); }

private:
    void Deliver(Sent& sent, const net::HttpResult& result);

    std::vector<Sent> sent_;
    // Shared with the queued answers, which may run after the client is gone.
    std::shared_ptr<std::vector<net::RequestId>> cancelled_ =
        std::make_shared<std::vector<net::RequestId>>();
    net::RequestId next_ = 1;
    Rule rule_;
};

// A reply that arrived, with its HTTP code.
net::HttpResult Reply(std::string body, long httpCode = 200);
// No reply: the transport failed or timed out.
net::HttpResult NoReply(net::HttpResult::Status status, std::string error);

}  // namespace engine::testing
