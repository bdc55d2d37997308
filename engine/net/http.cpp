#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::net {
namespace {

// What the worker and the main thread share about one request. The worker fills `result`
// and then sets `finished`; the main thread reads the result only after seeing `finished`.
struct Job {
    HttpRequest request;
    HttpResult result;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    bool tooLarge = false;  // worker only
    char errorText[CURL_ERROR_SIZE] = {};
};

// One worker thread driving a curl multi handle. It lives as long as someone holds it: the
// client while it runs, the thread itself until it ends, so a worker left behind by a shutdown
// that did not wait for it still ends safely on its own.
class Worker : public std::enable_shared_from_this<Worker> {
public:
    Worker() : multi_(curl_multi_init()) {}
    ~Worker() {
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start() {
        auto self = shared_from_this();
        thread_ = std::thread([self] { self->Run(); });
    }

    void Add(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        Wake();
    }

    void Wake() {
        if (multi_) curl_multi_wakeup(multi_);
    }

    // Asks the thread to drop every transfer and end; waits up to `limit` for it. Returns true
    // when the thread ended (it is joined then), false when it was left to end on its own.
    bool Stop(std::chrono::duration<double> limit) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        bool ended;
        {
            std::unique_lock lock(mutex_);
            ended = endedCv_.wait_for(lock, limit, [this] { return ended_; });
        }
        if (!thread_.joinable()) return ended;
        if (ended) {
            thread_.join();
        } else {
            thread_.detach();
        }
        return ended;
    }

private:
    struct Transfer {
        std::shared_ptr<Job> job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
    };

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        size_t bytes = size * count;
        if (job->result.body.size() + bytes > kMaxReplyBytes) {
            job->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        job->result.body.append(data, bytes);
        return bytes;
    }

    static long Milliseconds(double seconds) {
        return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 2147483647.0));
    }

    static void Finish(Job& job) { job.finished.store(true, std::memory_order_release); }

    bool Begin(Transfer& t) {
        Job& job = *t.job;
        const HttpRequest& r = job.request;
        t.easy = curl_easy_init();
        if (!t.easy) {
            job.result.status = HttpResult::Status::Failed;
            job.result.error = "could not make a transfer";
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(r.totalTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        for (const auto& [name, value] : r.headers) {
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        }
        if (r.method == "POST") {
            // No "100-continue" round trip: a server that ignores it would cost a second.
            t.headers = curl_slist_append(t.headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            job.result.status = HttpResult::Status::Failed;
            job.result.error = "could not start the transfer";
            return false;
        }
        return true;
    }

    static void Complete(Job& job, CURL* easy, CURLcode code) {
        HttpResult& out = job.result;
        if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            out.status = HttpResult::Status::TooLarge;
            out.body.clear();
            out.error = fmt::format("reply larger than {} bytes", kMaxReplyBytes);
        } else if (code == CURLE_OK) {
            out.status = HttpResult::Status::Ok;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.httpCode);
        } else {
            switch (code) {
                case CURLE_OPERATION_TIMEDOUT:
                    out.status = HttpResult::Status::TimedOut;
                    break;
                case CURLE_URL_MALFORMAT:
                case CURLE_UNSUPPORTED_PROTOCOL:
                    out.status = HttpResult::Status::Refused;
                    break;
                default:
                    out.status = HttpResult::Status::Failed;
                    break;
            }
            out.body.clear();
            out.error = job.errorText[0] ? job.errorText : curl_easy_strerror(code);
        }
    }

    void End(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
        }
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    void Run() {
        // Transfers are held by pointer: curl keeps their address as its private data.
        std::vector<std::unique_ptr<Transfer>> active;
        while (multi_) {
            std::vector<std::shared_ptr<Job>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) {
                if (job->cancelled.load()) continue;
                auto t = std::make_unique<Transfer>();
                t->job = std::move(job);
                if (Begin(*t)) {
                    active.push_back(std::move(t));
                } else {
                    End(*t);
                    Finish(*t->job);
                }
            }
            std::erase_if(active, [this](std::unique_ptr<Transfer>& t) {
                if (!t->job->cancelled.load()) return false;
                End(*t);
                return true;
            });
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* done = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
                CURLcode code = msg->data.result;
                Complete(*done->job, done->easy, code);
                End(*done);
                Finish(*done->job);
                std::erase_if(active, [done](const auto& t) { return t.get() == done; });
            }
            // Wakes for socket activity, a new or cancelled request, a stop, or the next
            // check of cancellations that arrived without a wake.
            curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        for (auto& t : active) End(*t);
        std::lock_guard lock(mutex_);
        ended_ = true;
        endedCv_.notify_all();
    }

    CURLM* multi_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable endedCv_;
    std::vector<std::shared_ptr<Job>> incoming_;
    bool stop_ = false;
    bool ended_ = false;
};

// A request as the main thread sees it: its completion and the job on the worker. When the
// delivery posted to the world is dropped (the world went away), the request is cancelled.
struct Call {
    HttpCompletion done;
    std::shared_ptr<Job> job;
    bool cancelled = false;
    ~Call() { job->cancelled.store(true); }
};

bool Valid(const HttpRequest& r) {
    auto limit = [](double s) { return std::isfinite(s) && s > 0; };
    return !r.url.empty() && (r.method == "GET" || r.method == "POST") &&
           limit(r.connectTimeoutSeconds) && limit(r.totalTimeoutSeconds);
}

class CurlClient final : public IHttpClient {
public:
    RequestId Send(HttpRequest request, HttpCompletion done) override {
        if (!World::Current()) {
            Log::Error("HTTP request to {} with no running world; dropped", request.url);
            return 0;
        }
        auto call = std::make_shared<Call>();
        call->done = std::move(done);
        call->job = std::make_shared<Job>();
        bool valid = Valid(request);
        call->job->request = std::move(request);
        RequestId id;
        std::shared_ptr<Worker> worker;
        {
            std::lock_guard lock(mutex_);
            id = ++lastId_;
            std::erase_if(calls_, [](const auto& entry) { return entry.second.expired(); });
            calls_[id] = call;
            if (valid) {
                if (!worker_) {
                    worker_ = std::make_shared<Worker>();
                    worker_->Start();
                }
                worker = worker_;
            }
        }
        if (valid) {
            worker->Add(call->job);
        } else {
            call->job->result.status = HttpResult::Status::Refused;
            call->job->result.error = "a request needs a URL, GET or POST, and both time limits";
            call->job->finished.store(true, std::memory_order_release);
        }
        Deliver(this, id, std::move(call));
        return id;
    }

    void Cancel(RequestId id) override {
        std::shared_ptr<Call> call;
        std::shared_ptr<Worker> worker;
        {
            std::lock_guard lock(mutex_);
            auto it = calls_.find(id);
            if (it == calls_.end()) return;
            call = it->second.lock();
            calls_.erase(it);
            worker = worker_;
        }
        if (!call) return;
        call->cancelled = true;
        call->done = nullptr;
        call->job->cancelled.store(true);
        if (worker) worker->Wake();
    }

    void Shutdown(double limitSeconds) {
        std::shared_ptr<Worker> worker;
        std::vector<std::shared_ptr<Call>> calls;
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, weak] : calls_) {
                if (auto call = weak.lock()) calls.push_back(std::move(call));
            }
            calls_.clear();
            worker.swap(worker_);
        }
        for (auto& call : calls) {
            call->cancelled = true;
            call->done = nullptr;
            call->job->cancelled.store(true);
        }
        if (worker && !worker->Stop(std::chrono::duration<double>(std::max(0.0, limitSeconds)))) {
            Log::Warning("HTTP worker still busy after {} s; left to end on its own", limitSeconds);
        }
    }

private:
    // Checks once a frame, on the main thread, whether the worker has finished the request.
    static void Deliver(CurlClient* client, RequestId id, std::shared_ptr<Call> call) {
        MainThread::Post([client, id, call = std::move(call)]() mutable {
            if (call->cancelled) return;
            if (!call->job->finished.load(std::memory_order_acquire)) {
                Deliver(client, id, std::move(call));
                return;
            }
            {
                std::lock_guard lock(client->mutex_);
                client->calls_.erase(id);
            }
            HttpCompletion done = std::move(call->done);
            if (done) done(call->job->result);
        });
    }

    std::mutex mutex_;
    RequestId lastId_ = 0;
    std::unordered_map<RequestId, std::weak_ptr<Call>> calls_;
    std::shared_ptr<Worker> worker_;
};

CurlClient& Real() {
    // Never destroyed: the worker may outlive every static. Curl is set up before the exit
    // handler is registered, so the handler stops the worker before curl's own clean-up runs.
    static CurlClient* client = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit([] { Real().Shutdown(0.2); });
        return new CurlClient;
    }();
    return *client;
}

std::atomic<IHttpClient*> g_override{nullptr};

}  // namespace

IHttpClient& Http() {
    if (IHttpClient* client = g_override.load()) return *client;
    return Real();
}

void SetHttpClient(IHttpClient* client) {
    g_override.store(client);
}

void ShutdownHttp(double limitSeconds) {
    Real().Shutdown(limitSeconds);
}

}  // namespace engine::net
