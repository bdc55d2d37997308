/*
 * Drives the process-wide HTTP client against real loopback servers and checks replies, limits,
 * refusals, cancellation, shutdown and certificate checks. A test sends a request, then steps
 * frames of a test world, because completions are delivered while frames run and not inside Send.
 * Handlers run on the server's own threads, so what they record is read back under a mutex. Most
 * tests share a fixture that owns the world and the server and shuts the client down after each
 * test. The last tests stand apart: one builds its own TLS server, the other swaps in a fake
 * client.
 */
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/testing/test_world.h"

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;
using Status = HttpResult::Status;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A loopback server on a port the system picks. "/hang" holds its reply until the test ends.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // Records the request before setting the reply, so a test that has received "posted" can
        // read the stored fields without waiting any further.
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastBody_ = req.body;
            lastHeader_ = req.get_header_value("X-Probe");
            lastContentType_ = req.get_header_value("Content-Type");
            res.set_content("posted", "text/plain");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Waiting gives up the mutex, so "/echo" and the accessors still work while requests
            // hang. The predicate covers spurious wake-ups and a release that came before the wait
            // began.
            releaseCv_.wait(lock, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // The digits in the path set the body size: "/bytes/5" answers "xxxxx". The body is
        // complete when it is set, so its length goes out in the headers.
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            // The library calls this provider repeatedly with the number of bytes written so far.
            // For a total of 10000 it writes 4096, 4096 and 1808 bytes, and the call at offset
            // 10000 ends the stream. No length is announced to the client.
            res.set_chunked_content_provider(
                "text/plain", [total](size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    std::string chunk(std::min<size_t>(4096, total - offset), 'y');
                    sink.write(chunk.data(), chunk.size());
                    return true;
                });
        });
        // Binding happens here and not on the thread, so port_ is known before the constructor
        // returns and Url() can use it at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop starts would be missed and the loop would never end.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters. Hanging handlers must be released first, because the listening thread
    // waits for its handlers to finish and join() would otherwise block. The flag changes under
    // the mutex so that a handler between its check and its sleep cannot miss the notification.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releaseCv_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy, since a reference would be read after the lock is gone.
    std::string lastBody() {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }
    std::string lastHeader() {
        std::lock_guard lock(mutex_);
        return lastHeader_;
    }
    std::string lastContentType() {
        std::lock_guard lock(mutex_);
        return lastContentType_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable releaseCv_;
    bool released_ = false;
    // Guarded by mutex_, as is released_.
    std::string lastBody_, lastHeader_, lastContentType_;
};

// A port nothing listens on: bound, never listening, held for the test so nobody takes it.
class ClosedPort {
public:
    // The zeroed address leaves the port at 0, which asks the system to choose one; getsockname
    // then reads back the choice. Without a listen() call, connections to that port are refused.
    ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~ClosedPort() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_;
    int port_ = 0;
};

// The default limits lie well under the 3 seconds Fetch waits, so a stuck request reaches its own
// time limit, and reports it, before the helper gives up.
HttpRequest Get(std::string url, double connect = 0.3, double total = 0.5) {
    HttpRequest r;
    r.url = std::move(url);
    r.connectTimeoutSeconds = connect;
    r.totalTimeoutSeconds = total;
    return r;
}

class HttpTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the client is shut down while the server
    // and the world still exist. The next test then starts with a fresh client.
    void TearDown() override { ShutdownHttp(); }

    // Sends through the process's client and steps frames, with a little real time between
    // them, until the completion runs or `wallLimit` passes.
    std::optional<HttpResult> Fetch(HttpRequest request, double wallLimit = 3.0) {
        std::optional<HttpResult> got;
        Http().Send(std::move(request), [&got](const HttpResult& r) { got = r; });
        EXPECT_FALSE(got) << "the completion ran inside Send";
        StepUntil([&] { return got.has_value(); }, wallLimit);
        return got;
    }

    // The condition is tested before the first frame, so one that already holds steps nothing.
    // Reaching the limit is not reported here; callers check their condition again afterwards.
    template <typename Done>
    void StepUntil(Done done, double wallLimit) {
        auto start = Clock::now();
        while (!done() && SecondsSince(start) < wallLimit) {
            world.StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    testing::TestWorld world;
    LoopbackServer server;
};

TEST_F(HttpTest, GetReturnsBodyAndCode) {
    auto r = Fetch(Get(server.Url("/hello")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, Status::Ok);
    EXPECT_EQ(r->httpCode, 200);
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(r->error, "");
    EXPECT_TRUE(r->ok());
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
    HttpRequest req = Get(server.Url("/echo"));
    req.method = "POST";
    req.body = R"({"a":1})" + std::string(3000, ' ');  // past the size where a client may wait
    req.headers = {{"Content-Type", "application/json"}, {"X-Probe", "seen"}};
    auto start = Clock::now();
    // Passes a copy, because req.body is compared with what the server received further down.
    auto r = Fetch(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->body, "posted");
    EXPECT_EQ(server.lastBody(), req.body);
    EXPECT_EQ(server.lastHeader(), "seen");
    EXPECT_EQ(server.lastContentType(), "application/json");
    // Well under the second a client would wait for a "continue" it never gets.
    EXPECT_LT(SecondsSince(start), 0.9);
}

// Status tells whether a reply arrived, and httpCode what the server said. A 404 is therefore
// Status::Ok, while ok() is false. The server has no handler for this path and answers 404 by
// itself.
TEST_F(HttpTest, NotFoundIsAReplyThatIsNotOk) {
    auto r = Fetch(Get(server.Url("/missing")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, Status::Ok);
    EXPECT_EQ(r->httpCode, 404);
    EXPECT_FALSE(r->ok());
}

TEST_F(HttpTest, RefusedConnectionFails) {
    ClosedPort closed;
    auto r = Fetch(Get(closed.Url()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, Status::Failed);
    // No reply was received, so there is no code to report.
    EXPECT_EQ(r->httpCode, 0);
    EXPECT_NE(r->error, "");
    EXPECT_FALSE(r->ok());
}

TEST_F(HttpTest, HangingServerTimesOutWithinItsLimit) {
    auto start = Clock::now();
    auto r = Fetch(Get(server.Url("/hang"), 0.2, 0.3));
    double elapsed = SecondsSince(start);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, Status::TimedOut);
    EXPECT_NE(r->error, "");
    EXPECT_EQ(r->body, "");
    // Connecting to loopback succeeds at once, so the total limit of 0.3 s must end the request
    // and not the connect limit of 0.2 s. The bound of 0.25 lies between the two and leaves some
    // slack for timers.
    EXPECT_GE(elapsed, 0.25);
    EXPECT_LT(elapsed, 3.0);  // the server hangs for good: only the limit ends it
}

TEST_F(HttpTest, RepliesPastTheCapAreTooLarge) {
    struct Case {
        std::string path;
        Status status;
    };
    // Tests both sides of the boundary: a reply of exactly the cap passes, and one byte more
    // fails. The last row relies on the cap being below 400000, so a cap raised past that needs a
    // larger number there.
    const std::string cap = std::to_string(kMaxReplyBytes);
    const std::string over = std::to_string(kMaxReplyBytes + 1);
    // With a length announced and without one (streamed in chunks).
    for (const Case& c :
         {Case{"/bytes/" + cap, Status::Ok}, Case{"/bytes/" + over, Status::TooLarge},
          Case{"/chunked/" + cap, Status::Ok}, Case{"/chunked/" + over, Status::TooLarge},
          Case{"/chunked/400000", Status::TooLarge}}) {
        SCOPED_TRACE(c.path);
        auto r = Fetch(Get(server.Url(c.path)));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        if (c.status == Status::Ok) {
            EXPECT_EQ(r->body.size(), kMaxReplyBytes);
        } else {
            // An oversized reply is dropped as a whole; the caller gets no truncated body.
            EXPECT_EQ(r->body, "");
            EXPECT_NE(r->error, "");
        }
    }
}

TEST_F(HttpTest, MalformedRequestsAreRefusedOnALaterFrame) {
    auto noConnect = Get(server.Url("/hello"), 0, 1);
    auto noTotal = Get(server.Url("/hello"), 1, 0);
    auto negative = Get(server.Url("/hello"), -1, 1);
    // Comparisons with NaN are false, so a check written as "limit <= 0" would let this one
    // through.
    auto notANumber = Get(server.Url("/hello"), std::nan(""), 1);
    auto noUrl = Get("");
    auto put = Get(server.Url("/hello"));
    put.method = "PUT";
    // Each request has one defect and is otherwise usable, so a refusal points at that defect. One
    // frame with no sleep must be enough, since a refusal does not depend on the network.
    for (const HttpRequest& req : {noConnect, noTotal, negative, notANumber, noUrl, put}) {
        std::optional<HttpResult> got;
        Http().Send(req, [&got](const HttpResult& r) { got = r; });
        EXPECT_FALSE(got);
        world.StepFrame();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, Status::Refused);
        EXPECT_NE(got->error, "");
    }
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    int calls = 0;
    // Still running when cancelled.
    RequestId running =
        Http().Send(Get(server.Url("/hang"), 0.2, 0.3), [&calls](const HttpResult&) { ++calls; });
    world.StepFrame();
    Http().Cancel(running);
    // Finished on the worker, its completion waiting for the next frame.
    RequestId finished =
        Http().Send(Get(server.Url("/hello")), [&calls](const HttpResult&) { ++calls; });
    // Real time passes here but no frame is stepped, so the reply can arrive while its completion
    // stays undelivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Http().Cancel(finished);
    // Refused, its completion queued in Send.
    RequestId refused = Http().Send(Get("", 0, 0), [&calls](const HttpResult&) { ++calls; });
    Http().Cancel(refused);
    Http().Cancel(987654321);  // unknown ids are ignored

    bool after = false;
    // This request outlasts the first one's 0.3 s limit and is sent later. Once its callback has
    // run, the cancelled ones have had both the time and the frames to call back wrongly.
    Http().Send(Get(server.Url("/hang"), 0.2, 0.5), [&after](const HttpResult&) { after = true; });
    StepUntil([&] { return after; }, 3.0);
    EXPECT_TRUE(after);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, ACompletionMayCancelAnotherRequest) {
    // The second request hangs, so it can only end after the first: without the cancel its time
    // limit would call it back well before the sentinel's.
    RequestId second = 0;
    bool secondCalled = false;
    bool firstCalled = false;
    // Captures `second` by reference because its id is assigned after this Send. That works since
    // completions wait for a stepped frame, and the first frame comes after both requests are
    // sent.
    Http().Send(Get(server.Url("/hello")), [&](const HttpResult&) {
        firstCalled = true;
        Http().Cancel(second);
    });
    second = Http().Send(Get(server.Url("/hang"), 1.0, 1.5),
                         [&](const HttpResult&) { secondCalled = true; });
    StepUntil([&] { return firstCalled; }, 3.0);
    EXPECT_TRUE(firstCalled);
    bool sentinel = false;
    // Sent after the second request and with a limit of 1.6 s against 1.5 s, so it times out
    // later. When it calls back, the second request's moment has passed.
    Http().Send(Get(server.Url("/hang"), 1.0, 1.6),
                [&sentinel](const HttpResult&) { sentinel = true; });
    StepUntil([&] { return sentinel; }, 5.0);
    EXPECT_TRUE(sentinel);
    EXPECT_FALSE(secondCalled);
}

TEST_F(HttpTest, ShutdownWithAHangingRequestReturnsWithinASecond) {
    bool called = false;
    Http().Send(Get(server.Url("/hang"), 5, 30), [&called](const HttpResult&) { called = true; });
    world.StepFrames(2);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(100));  // let the request reach the server
    auto start = Clock::now();
    // The argument bounds the wait for the request in flight. The check below allows 3 s to leave
    // room for a slow machine, still far from the request's own limit.
    ShutdownHttp(1.0);
    EXPECT_LT(SecondsSince(start), 3.0);  // not the request's own 30 s
    // Frames after the shutdown would deliver a completion that had been left in a queue.
    world.StepFrames(3);
    EXPECT_FALSE(called);

    // The client starts again on the next request.
    auto r = Fetch(Get(server.Url("/hello")));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok());
}

TEST_F(HttpTest, RequestsOfAWorldThatWentAwayNeverCallBack) {
    bool called = false;
    {
        // Both requests are sent while this world is current, and it is destroyed at the end of
        // the block with them outstanding.
        World gone;
        gone.MakeCurrent();
        Http().Send(Get(server.Url("/hang"), 0.2, 0.3),
                    [&called](const HttpResult&) { called = true; });
        Http().Send(Get(server.Url("/hello")), [&called](const HttpResult&) { called = true; });
    }
    // The fixture's world has to be made current again, because the destroyed one had taken its
    // place.
    world.world().MakeCurrent();
    // Gives the "/hello" reply time to arrive, so the frames stepped by Fetch would expose a
    // completion that outlived its world.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto r = Fetch(Get(server.Url("/hello")));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok());
    EXPECT_FALSE(called);
}

// A TLS server whose certificate no authority signed: the client must refuse to talk to it.
TEST(HttpCertificates, ASelfSignedServerIsNotTrusted) {
    testing::TestWorld world;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so the dates are not the reason for the rejection.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Naming the subject as its own issuer makes the certificate self-signed. Signing comes last
    // because the signature covers the fields set before it.
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    httplib::SSLServer server(cert, key);
    // The server's TLS context holds its own references to the certificate and key, so these can
    // be released.
    X509_free(cert);
    EVP_PKEY_free(key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The server itself answers a client that skips the check.
    httplib::SSLClient unchecked("127.0.0.1", port);
    unchecked.enable_server_certificate_verification(false);
    auto direct = unchecked.Get("/hello");
    // Proves that the server works. Otherwise a broken server would also give Status::Failed below
    // and the test would pass for the wrong reason.
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->body, "hello");

    std::optional<HttpResult> got;
    Http().Send(Get("https://127.0.0.1:" + std::to_string(port) + "/hello", 1, 2),
                [&got](const HttpResult& r) { got = r; });
    auto start = Clock::now();
    while (!got && SecondsSince(start) < 3) {
        world.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, Status::Failed);
    EXPECT_EQ(got->body, "");
    // The error must mention the certificate, so that a timeout or a refused connection does not
    // count as success.
    EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
    // stop() ends the listening loop, without which join() would not return.
    server.stop();
    serving.join();
    ShutdownHttp();
}

// Counts the requests and drops them: no completion is run, and the running count doubles as the
// id, starting at 1.
class FakeClient final : public IHttpClient {
public:
    RequestId Send(HttpRequest, HttpCompletion) override { return ++sent; }
    void Cancel(RequestId) override {}
    RequestId sent = 0;
};

TEST(HttpClientSlot, ATestClientTakesThePlaceOfTheRealOne) {
    IHttpClient* real = &Http();
    FakeClient fake;
    SetHttpClient(&fake);
    EXPECT_EQ(&Http(), &fake);
    Http().Send(Get("http://127.0.0.1/"), nullptr);
    EXPECT_EQ(fake.sent, 1u);
    // Null puts the real client back, and the same object as before. This must happen before
    // `fake` goes out of scope, or the slot would keep a dangling pointer.
    SetHttpClient(nullptr);
    EXPECT_EQ(&Http(), real);
}

}  // namespace
}  // namespace engine::net
