#pragma once
// The game's HTTP seam. Requests are sent from the game thread and never wait there; each
// completion runs on the game thread inside poll(), which the engine calls once a frame, so a
// reply is handled between frames and never inside the call that asked for it.
#include <functional>
#include <string>

namespace sf {

struct HttpResponse {
    bool ok = false;    // the transfer finished with a 2xx status
    long status = 0;    // 0 when no status line arrived
    std::string body;   // as received, byte for byte
    std::string error;  // why not ok, for the log; empty when ok
};

// Bounds on every request, so a dead or hostile server costs a bounded wait and memory.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
};

class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpClient() = default;
    virtual void get(const std::string& url, Done done) = 0;
    virtual void post(const std::string& url, std::string body, std::string contentType, Done done) = 0;
    // Runs the completions that arrived since the last call. Game thread only.
    virtual void poll() = 0;
};

}  // namespace sf
