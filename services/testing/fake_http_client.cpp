/*
 * Stores each request with its completion in sent, in order, until a test answers the latest one.
 * The constructor installs the object as the process's client and the destructor sets null, so two
 * must not overlap.
 */
#include "services/testing/fake_http_client.h"

#include <gtest/gtest.h>

#include <utility>

namespace services::testing {

FakeHttpClient::FakeHttpClient() {
    engine::net::SetHttpClient(this);
}

FakeHttpClient::~FakeHttpClient() {
    engine::net::SetHttpClient(nullptr);
}

engine::net::RequestId FakeHttpClient::Send(engine::net::HttpRequest request,
                                            engine::net::HttpCompletion done) {
    // Incremented first, so ids start at 1 and never equal the default 0.
    sent.push_back({std::move(request), std::move(done), ++nextId_});
    return nextId_;
}

void FakeHttpClient::Cancel(engine::net::RequestId id) {
    // Marked rather than erased, so a test can still inspect the request.
    for (auto& s : sent)
        if (s.id == id) s.cancelled = true;
}

void FakeHttpClient::Answer(const engine::net::HttpResult& result) {
    // Either failed assertion returns before the completion runs.
    ASSERT_FALSE(sent.empty()) << "no request to answer";
    ASSERT_FALSE(sent.back().cancelled) << "the request was cancelled: " << sent.back().request.url;
    sent.back().done(result);
}

engine::net::HttpResult Reply(std::string body, long httpCode) {
    return {engine::net::HttpResult::Status::Ok, httpCode, std::move(body), ""};
}

engine::net::HttpResult NoReply(engine::net::HttpResult::Status status, std::string error) {
    return {status, 0, "", std::move(error)};
}

}  // namespace services::testing
