/*
 * Runs HTTP requests on libcurl's multi interface without a thread of its own. send() builds a
 * Transfer that owns everything curl points into, files it under a fresh id and stores that id in
 * the curl handle. The frame hook calls poll(), which lets curl advance, matches each finished
 * handle to its Transfer by that id, fills in the response and then runs the callbacks. Cancelling
 * detaches the handle from the multi handle before the Transfer is destroyed.
 */
#include "WebRequests.h"

#include <curl/curl.h>

namespace hh {

// Curl keeps raw pointers to the response body, the error buffer, the header list and the request
// body, so a Transfer lives on the heap and stays at one address until its handle is detached.
struct WebRequests::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    Callback done;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

constexpr size_t kMaxBody = 16 * 1024 * 1024;

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    // Curl treats a count other than n as a write error, so poll() reports status 0 instead of a
    // truncated body. A body of exactly 16 MiB still passes.
    if (body->size() + n > kMaxBody) return 0;  // aborts the transfer
    body->append(data, n);
    return n;
}

}  // namespace

WebRequests::WebRequests(World& world) : world_(world) {
    // Thread-safe since curl 7.84, and repeated calls only count up.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { poll(); });
}

WebRequests::~WebRequests() {
    // The hook captures this, so it goes first; the transfers must then leave the multi handle
    // before that is cleaned up.
    world_.removeLoopHook(hook_);
    cancelAll();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

uint64_t WebRequests::get(const std::string& url, Callback done) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(done));
}

uint64_t WebRequests::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A fresh connection per request: the game sends few, and a kept connection that the
    // server closes while a request is on its way loses that request.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
    // Connecting gets at most 5 s of the whole allowance: 10000 ms gives 5000, 3000 ms gives 3000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(t->request.timeoutMs, 5000L));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->response.body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    if (t->request.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (t->request.method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->request.method.c_str());
        // Curl does not copy this body; it reads it from t->request during the transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->request.body.size()));
    }
    for (const std::string& h : t->request.headers)
        t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    uint64_t id = nextId_++;
    // The id travels in the pointer itself, so there is nothing to free.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_multi_add_handle(multi_, e);
    transfers_[id] = std::move(t);
    return id;
}

void WebRequests::cancel(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
}

void WebRequests::cancelAll() {
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
}

void WebRequests::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        auto it = transfers_.find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv)));
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        if (m->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.response.status = static_cast<int>(status);
        } else {
            t.response.status = 0;
            // The buffer stays empty when curl has no detailed text; the generic one for the
            // result code then serves.
            t.response.error = t.error[0] ? t.error : curl_easy_strerror(m->data.result);
        }
        // Removing the handle invalidates m, so its result is read above.
        curl_multi_remove_handle(multi_, t.easy);
        finished.push_back(std::move(it->second));
        transfers_.erase(it);
    }
    // Callbacks may send new requests or cancel others: they run after the bookkeeping.
    for (auto& t : finished)
        if (t->done) t->done(t->response);
}

}  // namespace hh
