#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace sf {

struct CurlHttpClient::Job {
    std::string method;
    std::string url;
    std::string body;
    std::string contentType;
    Done done;
};

namespace {

// One transfer in flight; owned by the worker thread from start to finish.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    size_t cap = 0;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->cap - t->received.size()) {  // returning short aborts the transfer
        t->overCap = true;
        return 0;
    }
    t->received.append(data, n);
    return n;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Worker {
    struct Active {
        Job job;
        Transfer transfer;
    };

    CurlHttpClient& owner;
    std::mutex mutex;
    CURLM* multi = nullptr;  // made by the worker (so is the library's set-up), off the game thread
    std::vector<Job> inbox;
    bool stopping = false;
    std::list<Active> active;  // worker thread only; list: transfers keep their address
    std::thread thread;

    explicit Worker(CurlHttpClient& o) : owner(o) { thread = std::thread([this] { run(); }); }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            if (multi) curl_multi_wakeup(multi);
        }
        thread.join();
    }

    void push(Job job) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(job));
        if (multi) curl_multi_wakeup(multi);  // else the worker has yet to look at the inbox
    }

    void run() {
        globalInit();
        {
            std::lock_guard lock(mutex);
            multi = curl_multi_init();
        }
        std::vector<Job> incoming;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                incoming.swap(inbox);
            }
            for (Job& job : incoming) start(std::move(job));
            incoming.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (Active& a : active) curl_multi_remove_handle(multi, a.transfer.easy);
        active.clear();
        std::lock_guard lock(mutex);
        curl_multi_cleanup(multi);
        multi = nullptr;
    }

    void start(Job job) {
        Active& a = active.emplace_back();
        a.job = std::move(job);
        Transfer& t = a.transfer;
        const HttpLimits& lim = owner.limits_;
        t.cap = lim.maxBodyBytes;
        t.easy = curl_easy_init();
        if (!t.easy) {
            reply(a, HttpResponse{false, 0, {}, describe(a, "cannot start a transfer")});
            active.pop_back();
            return;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, a.job.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, lim.maxRedirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(lim.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A name lookup still running is abandoned, not waited for, when the client goes.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Swarmfront/" SF_VERSION);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &a);
        if (a.job.method == "POST") {
            t.headers = curl_slist_append(t.headers, ("Content-Type: " + a.job.contentType).c_str());
            t.headers = curl_slist_append(t.headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(a.job.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, a.job.body.c_str());
        }
        curl_multi_add_handle(multi, e);
    }

    std::string describe(const Active& a, const std::string& what) const {
        return a.job.method + " " + a.job.url + ": " + what;
    }

    void finish(CURL* easy, CURLcode code) {
        void* p = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &p);
        auto* a = static_cast<Active*>(p);
        Transfer& t = a->transfer;
        HttpResponse r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = describe(*a, "the reply is larger than " + std::to_string(t.cap) + " bytes");
        } else if (code != CURLE_OK) {
            r.error = describe(*a, t.errbuf[0] ? t.errbuf : curl_easy_strerror(code));
        } else {
            r.body = std::move(t.received);
            r.ok = r.status >= 200 && r.status < 300;
            if (!r.ok) r.error = describe(*a, "HTTP status " + std::to_string(r.status));
        }
        reply(*a, std::move(r));
        curl_multi_remove_handle(multi, easy);
        active.remove_if([a](const Active& x) { return &x == a; });
    }

    void reply(Active& a, HttpResponse r) {
        owner.replies_.post([done = std::move(a.job.done), r = std::move(r)]() mutable { done(std::move(r)); });
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

// The worker goes first: it posts into the queue until it has stopped.
CurlHttpClient::~CurlHttpClient() { worker_.reset(); }

void CurlHttpClient::get(const std::string& url, Done done) { send(Job{"GET", url, {}, {}, std::move(done)}); }

void CurlHttpClient::post(const std::string& url, std::string body, std::string contentType, Done done) {
    send(Job{"POST", url, std::move(body), std::move(contentType), std::move(done)});
}

void CurlHttpClient::send(Job job) {
    if (!worker_) worker_ = std::make_unique<Worker>(*this);
    worker_->push(std::move(job));
}

void CurlHttpClient::poll() { replies_.drain(); }

}  // namespace sf
