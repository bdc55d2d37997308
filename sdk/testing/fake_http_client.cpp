/*
 * Stands in for the process's HTTP client and holds each completion until a test or a rule answers
 * it. Send keeps the request and, unless the rule gives a result, puts the completion in the open
 * list; Reply and Answer take from the front of that list. Both ways end in Deliver, which posts
 * to the main thread.
 */
#include "sdk/testing/fake_http_client.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"

namespace sdk::testing {

FakeHttpClient::FakeHttpClient() {
    engine::net::SetHttpClient(this);
}

FakeHttpClient::~FakeHttpClient() {
    // Leaves no client installed instead of putting back an earlier one, so only one of these
    // should be alive at a time.
    engine::net::SetHttpClient(nullptr);
}

engine::net::RequestId FakeHttpClient::Send(engine::net::HttpRequest request,
                                            engine::net::HttpCompletion done) {
    const engine::net::RequestId id = next_++;
    // Copied, not moved, because the rule still reads the request below.
    requests_.push_back(request);
    if (rule_) {
        if (auto result = rule_(request)) {
            Deliver(id, std::move(done), *result);
            return id;
        }
    }
    open_.push_back({id, std::move(done)});
    return id;
}

void FakeHttpClient::Cancel(engine::net::RequestId id) {
    open_.erase(
        std::remove_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; }),
        open_.end());
    // Noted even if the request is no longer open: its answer may already be queued, and Deliver
    // looks the id up when the queued answer runs.
    cancelled_->push_back(id);
}

std::size_t FakeHttpClient::unanswered() const {
    return open_.size();
}

bool FakeHttpClient::Reply(long httpCode, const std::string& body) {
    return Answer(Ok(body, httpCode));
}

bool FakeHttpClient::Answer(const engine::net::HttpResult& result) {
    if (open_.empty()) return false;
    Open first = std::move(open_.front());
    open_.erase(open_.begin());
    Deliver(first.id, std::move(first.done), result);
    return true;
}

void FakeHttpClient::Deliver(engine::net::RequestId id, engine::net::HttpCompletion done,
                             const engine::net::HttpResult& result) {
    // Behind a shared pointer, so copying the posted lambda does not copy the completion.
    auto shared = std::make_shared<engine::net::HttpCompletion>(std::move(done));
    engine::MainThread::Post([shared, result, id, cancelled = cancelled_] {
        if (std::find(cancelled->begin(), cancelled->end(), id) != cancelled->end()) return;
        if (*shared) (*shared)(result);
    });
}

engine::net::HttpResult FakeHttpClient::Ok(const std::string& body, long httpCode) {
    engine::net::HttpResult r;
    r.status = engine::net::HttpResult::Status::Ok;
    r.httpCode = httpCode;
    r.body = body;
    return r;
}

engine::net::HttpResult FakeHttpClient::Failure(engine::net::HttpResult::Status status,
                                                const std::string& error) {
    engine::net::HttpResult r;
    r.status = status;
    r.error = error;
    return r;
}

}  // namespace sdk::testing
