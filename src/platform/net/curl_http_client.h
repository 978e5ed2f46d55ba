#pragma once
// HTTP and HTTPS over libcurl on one worker thread, started by the first request. Only http and
// https are spoken (redirects included), every request is held to the limits, and destroying the
// client ends its transfers at once: completions not yet polled are dropped, never run.
#include <memory>

#include "platform/core/game_thread_queue.h"
#include "platform/net/http_client.h"

namespace sf {

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(const std::string& url, Done done) override;
    void post(const std::string& url, std::string body, std::string contentType, Done done) override;
    void poll() override;

private:
    struct Job;
    struct Worker;
    void send(Job job);

    HttpLimits limits_;
    GameThreadQueue replies_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace sf
