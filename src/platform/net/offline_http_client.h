#pragma once
// The client of a run that must not touch the network (headless and recorded runs, whose traces
// have to come out the same every time): every request fails at the next poll.
#include <string>
#include <utility>

#include "platform/core/game_thread_queue.h"
#include "platform/net/http_client.h"

namespace sf {

class OfflineHttpClient final : public HttpClient {
public:
    void get(const std::string& url, Done done) override { refuse("GET", url, std::move(done)); }
    void post(const std::string& url, std::string, std::string, Done done) override {
        refuse("POST", url, std::move(done));
    }
    void poll() override { replies_.drain(); }

private:
    void refuse(const char* method, const std::string& url, Done done) {
        replies_.post([done = std::move(done), error = std::string(method) + " " + url + ": the network is off in this run"] {
            done(HttpResponse{false, 0, {}, error});
        });
    }
    GameThreadQueue replies_;
};

}  // namespace sf
