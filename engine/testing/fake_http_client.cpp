/*
 * Takes the place of the process's HTTP client, records each request and leaves the answers to the
 * test. Send stores the request and, if a rule returns a result, queues that answer through
 * Deliver, as AnswerOldest does; AnswerLatestNow calls the completion directly. A queued answer
 * holds its own copies and a share of the cancelled ids, so it needs neither the client nor its
 * request list when it runs.
 */
#include "engine/testing/fake_http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace engine::testing {

FakeHttpClient::FakeHttpClient() {
    net::SetHttpClient(this);
}

FakeHttpClient::~FakeHttpClient() {
    net::SetHttpClient(nullptr);
}

net::RequestId FakeHttpClient::Send(net::HttpRequest request, net::HttpCompletion done) {
    const net::RequestId id = next_++;
    sent_.push_back({std::move(request), std::move(done), id});
    if (rule_) {
        // The rule reads the stored request because the parameter was moved from above. Its answer
        // is only queued, so the caller has the id before the completion runs.
        if (auto result = rule_(sent_.back().request)) Deliver(sent_.back(), *result);
    }
    return id;
}

void FakeHttpClient::Cancel(net::RequestId id) {
    for (auto& s : sent_)
        if (s.id == id) s.cancelled = true;
    // The flag keeps the request from being picked later; this id stops an answer that is already
    // queued.
    cancelled_->push_back(id);
}

std::size_t FakeHttpClient::unanswered() const {
    return static_cast<std::size_t>(std::count_if(
        sent_.begin(), sent_.end(), [](const Sent& s) { return !s.answered && !s.cancelled; }));
}

bool FakeHttpClient::AnswerOldest(const net::HttpResult& result) {
    auto open = std::find_if(sent_.begin(), sent_.end(),
                             [](const Sent& s) { return !s.answered && !s.cancelled; });
    if (open == sent_.end()) return false;
    Deliver(*open, result);
    return true;
}

void FakeHttpClient::AnswerLatestNow(const net::HttpResult& result) {
    if (sent_.empty()) {
        ADD_FAILURE() << "no request to answer";
        return;
    }
    Sent& latest = sent_.back();
    if (latest.cancelled) {
        ADD_FAILURE() << "the request was cancelled: " << latest.request.url;
        return;
    }
    latest.answered = true;
    // A copy, since the completion may send again and move the list under it.
    const net::HttpCompletion done = latest.done;
    done(result);
}

void FakeHttpClient::Deliver(Sent& sent, const net::HttpResult& result) {
    // Set when the answer is queued, not when it runs, so two AnswerOldest calls in one frame take
    // two different requests.
    sent.answered = true;
    MainThread::Post([done = sent.done, result, id = sent.id, cancelled = cancelled_] {
        // Looked up when the task runs, so a Cancel made after queueing still counts.
        if (std::find(cancelled->begin(), cancelled->end(), id) != cancelled->end()) return;
        if (done) done(result);
    });
}

net::HttpResult Reply(std::string body, long httpCode) {
    return {net::HttpResult::Status::Ok, httpCode, std::move(body), ""};
}

net::HttpResult NoReply(net::HttpResult::Status status, std::string error) {
    return {status, 0, "", std::move(error)};
}

}  // namespace engine::testing
