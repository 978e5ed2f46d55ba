/*
 * Carries each request to a worker thread and its outcome back. send() puts a Job in the worker's
 * inbox, run() swaps the inbox out, start() turns each job into a curl handle and finish() turns a
 * completed transfer into an HttpResponse. Successes and failures alike leave through reply(),
 * which queues the completion for poll(). The mutex covers the inbox, the stop flag, the failure
 * text and the hand-over of api and multi; running transfers belong to the worker thread alone and
 * need no lock.
 */
#include "platform/net/curl_http_client.h"

#include "platform/net/curl_library.h"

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
    const curl::Api* api = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    size_t cap = 0;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};
    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle, which finish() and the end of run() see to.
    ~Transfer() {
        if (easy) api->easy_cleanup(easy);
        if (headers) api->slist_free_all(headers);
    }
};

// Curl calls this from multi_perform, possibly many times for one reply. Returning any count other
// than the one offered makes curl fail the transfer.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The subtraction cannot wrap, since bytes are appended only when they fit. With a cap of
    // 65536 and 60000 received, 5536 are left, so a block of 6000 aborts.
    if (n > t->cap - t->received.size()) {  // returning short aborts the transfer
        t->overCap = true;
        return 0;
    }
    t->received.append(data, n);
    return n;
}

}  // namespace

struct CurlHttpClient::Worker {
    // Job and transfer live together because curl keeps pointers into both: the post body, the
    // header list, the error buffer and the Transfer itself.
    struct Active {
        Job job;
        Transfer transfer;
    };

    CurlHttpClient& owner;
    std::mutex mutex;
    // Both set by the worker, off the game thread: loading the library is the slow part.
    const curl::Api* api = nullptr;
    CURLM* multi = nullptr;
    std::string broken;  // why no transfer can be made; every request then fails with it
    std::vector<Job> inbox;
    bool stopping = false;
    std::list<Active> active;  // worker thread only; list: transfers keep their address
    std::thread thread;

    // The thread starts in the constructor's body, once every member it uses has been initialised.
    explicit Worker(CurlHttpClient& o) : owner(o) { thread = std::thread([this] { run(); }); }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // With no multi handle yet the worker is still loading and will see the flag on its
            // first pass. The lock keeps run() from destroying the handle during the wake-up.
            if (multi) api->multi_wakeup(multi);
        }
        thread.join();
    }

    void push(Job job) {
        std::lock_guard lock(mutex);
        // Tested under the same lock that run() holds when it sets the text and empties the inbox,
        // so a job is answered either there or here and cannot fall between.
        if (!broken.empty()) return fail(std::move(job), broken);
        inbox.push_back(std::move(job));
        if (multi) api->multi_wakeup(multi);  // else the worker has yet to look at the inbox
    }

    void run() {
        std::string why;
        // Loaded without the lock, so that push() on the game thread does not wait for it.
        const curl::Api* lib = curl::load(why);
        {
            std::lock_guard lock(mutex);
            CURLM* m = lib ? lib->multi_init() : nullptr;
            if (!m) {
                broken = lib ? "cannot start a transfer" : "no HTTP: " + why;
                for (Job& job : inbox) fail(std::move(job), broken);
                inbox.clear();
                return;
            }
            api = lib;
            multi = m;
        }
        std::vector<Job> incoming;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                // Jobs still in the inbox when the client stops are dropped without a reply.
                if (stopping) break;
                incoming.swap(inbox);
            }
            for (Job& job : incoming) start(std::move(job));
            incoming.clear();
            int running = 0;
            api->multi_perform(multi, &running);
            int left = 0;
            // The handle and result are passed by value, since finish() destroys the handle and
            // the message does not outlive it.
            while (CURLMsg* msg = api->multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            // Sleeps until there is socket activity, a wake-up or a second has passed. A job
            // pushed after the swap above is not left waiting: its wake-up makes this call return
            // at once.
            api->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles leave the multi handle before their transfers are destroyed, and the multi
        // handle goes last.
        for (Active& a : active) api->multi_remove_handle(multi, a.transfer.easy);
        active.clear();
        std::lock_guard lock(mutex);
        api->multi_cleanup(multi);
        multi = nullptr;
    }

    void start(Job job) {
        // Placed in the list before curl sees it, so the addresses handed over below are final.
        Active& a = active.emplace_back();
        a.job = std::move(job);
        Transfer& t = a.transfer;
        const HttpLimits& lim = owner.limits_;
        t.api = api;
        t.cap = lim.maxBodyBytes;
        t.easy = api->easy_init();
        if (!t.easy) {
            fail(std::move(a.job), "cannot start a transfer");
            active.pop_back();
            return;
        }
        CURL* e = t.easy;
        auto set = api->easy_setopt;
        set(e, CURLOPT_URL, a.job.url.c_str());
        set(e, CURLOPT_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_FOLLOWLOCATION, 1L);
        set(e, CURLOPT_MAXREDIRS, lim.maxRedirects);
        set(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
        set(e, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
        set(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(lim.maxBodyBytes));
        set(e, CURLOPT_NOSIGNAL, 1L);
        // A name lookup still running is abandoned, not waited for, when the client goes.
        set(e, CURLOPT_QUICK_EXIT, 1L);
        set(e, CURLOPT_USERAGENT, "Swarmfront/" SF_VERSION);
        set(e, CURLOPT_ERRORBUFFER, t.errbuf);
        set(e, CURLOPT_WRITEFUNCTION, onData);
        set(e, CURLOPT_WRITEDATA, &t);
        set(e, CURLOPT_PRIVATE, &a);
        if (a.job.method == "POST") {
            t.headers = api->slist_append(t.headers, ("Content-Type: " + a.job.contentType).c_str());
            // An empty value removes the Expect header curl may add by itself, which would have it
            // wait for the server's go-ahead before sending the body.
            t.headers = api->slist_append(t.headers, "Expect:");
            set(e, CURLOPT_HTTPHEADER, t.headers);
            set(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(a.job.body.size()));
            set(e, CURLOPT_POSTFIELDS, a.job.body.c_str());
        }
        api->multi_add_handle(multi, e);
    }

    void finish(CURL* easy, CURLcode code) {
        void* p = nullptr;
        api->easy_getinfo(easy, CURLINFO_PRIVATE, &p);
        auto* a = static_cast<Active*>(p);
        Transfer& t = a->transfer;
        HttpResponse r;
        api->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        // The cap is enforced twice: curl refuses a reply whose declared length is too large, and
        // onData() stops one that grows past it. This test comes first so that the second case is
        // not reported as a write error.
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = describe(a->job, "the reply is larger than " + std::to_string(t.cap) + " bytes");
        } else if (code != CURLE_OK) {
            r.error = describe(a->job, t.errbuf[0] ? t.errbuf : api->easy_strerror(code));
        } else {
            r.body = std::move(t.received);
            // A reply such as 404 keeps its body and status but has ok false and an error text.
            r.ok = r.status >= 200 && r.status < 300;
            if (!r.ok) r.error = describe(a->job, "HTTP status " + std::to_string(r.status));
        }
        reply(std::move(a->job.done), std::move(r));
        // Removal has to precede the erase, which runs the Transfer destructor and frees the
        // handle.
        api->multi_remove_handle(multi, easy);
        active.remove_if([a](const Active& x) { return &x == a; });
    }

    static std::string describe(const Job& job, const std::string& what) {
        return job.method + " " + job.url + ": " + what;
    }

    // push() and run() call this with the mutex held. That cannot deadlock on a completion that
    // sends another request, because completions run later, in poll().
    void fail(Job job, const std::string& why) {
        HttpResponse r;
        r.error = describe(job, why);
        reply(std::move(job.done), std::move(r));
    }

    void reply(Done done, HttpResponse r) {
        owner.replies_.post([done = std::move(done), r = std::move(r)]() mutable { done(std::move(r)); });
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

// The worker goes first: it posts into the queue until it has stopped.
CurlHttpClient::~CurlHttpClient() { worker_.reset(); }

void CurlHttpClient::get(const std::string& url, Done done) { send(Job{"GET", url, {}, {}, std::move(done)}); }

void CurlHttpClient::post(const std::string& url, std::string body, std::string contentType, Done done) {
    send(Job{"POST", url, std::move(body), std::move(contentType), std::move(done)});
}

// worker_ is created and read without a lock, so requests must come from one thread.
void CurlHttpClient::send(Job job) {
    if (!worker_) worker_ = std::make_unique<Worker>(*this);
    worker_->push(std::move(job));
}

void CurlHttpClient::poll() { replies_.drain(); }

}  // namespace sf
