#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks) for tests of network code: a real
// socket, one thread per connection, one request per connection. Routes answer by method and path;
// a reply may be delayed (a slow server) or padded with filler bytes (a huge body). Link the
// sf_test_http library and include "support/http_test_server.h".
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sf::test {

struct HttpTestRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // before any '?'
    std::string query;   // after the '?', still encoded
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpTestResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  // before the status line
    size_t filler = 0;                   // bytes of 'x' streamed after the body
    bool contentLength = true;           // false: the body ends when the connection closes

    HttpTestResponse(int s = 200, std::string b = {}) : status(s), body(std::move(b)) {}
    HttpTestResponse& header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpTestResponse& after(std::chrono::milliseconds d) {
        delay = d;
        return *this;
    }
    HttpTestResponse& padded(size_t bytes, bool withLength) {
        filler = bytes;
        contentLength = withLength;
        return *this;
    }
};

class HttpTestServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t port() const { return port_; }
    std::string url(const std::string& target) const;  // "http://127.0.0.1:PORT" + target

    // A route not given answers 404. Handlers run on the connection's thread.
    void route(const std::string& method, const std::string& path, Handler handler);
    void route(const std::string& method, const std::string& path, HttpTestResponse fixed);

    std::vector<HttpTestRequest> requests() const;
    // Waits (up to `timeout`) until `n` requests have been read.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

    // A loopback port with nothing listening on it.
    static uint16_t closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool sleepUnlessStopped(std::chrono::milliseconds d);

    int listenFd_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<HttpTestRequest> seen_;
    std::vector<int> open_;  // connections being served, shut on stop
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace sf::test
