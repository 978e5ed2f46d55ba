/*
 * Accepts connections on one thread and hands each to a worker, which reads a request, records it,
 * finds its handler, waits out the reply's delay, writes the reply and closes. One mutex guards
 * the stop flag, the routes, the recorded requests and the open connections. One condition
 * variable serves both tests waiting for requests and delayed replies that a stop must cut short.
 * Stopping follows a fixed order: raise the flag, shut the connections, wake the sleepers, join
 * the acceptor, then join the workers.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace sf::test {

namespace {

// Checked before each read, so the data can pass this limit by up to one 4096-byte buffer before
// the request is refused.
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 4 * 1024 * 1024;

// Returns a socket that is bound but not yet listening, and the caller has to close it. Port 0
// lets the system choose, so the real number must be read back with getsockname() after the bind.
int bindLoopback(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("test server: socket() failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    }
    port = ntohs(a.sin_port);
    return fd;
}

// send() may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a client
// that hung up into a false return; otherwise SIGPIPE could end the whole test program.
bool sendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Reads one request; false when the peer went away or sent something this server does not take.
bool readRequest(int fd, HttpTestRequest& r) {
    std::string data;
    char buf[4096];
    size_t headEnd;
    // The head may come in several pieces, and the last piece may already hold the start of the
    // body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHead) return false;
        ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) return false;
        data.append(buf, size_t(k));
    }
    size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    // The target is what lies between the first and the last space. "GET /a?b=1 HTTP/1.1" gives
    // method GET, target /a?b=1, path /a and query b=1. A line with fewer than two spaces is
    // refused.
    size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    r.method = line.substr(0, sp1);
    r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    if (q != std::string::npos) r.query = r.target.substr(q + 1);
    // The last header's line break is the first half of the blank-line mark at headEnd, so the
    // search always finds an end. With no headers the start is already past headEnd and the loop
    // is skipped.
    for (size_t at = lineEnd + 2; at < headEnd;) {
        size_t end = data.find("\r\n", at);
        std::string h = data.substr(at, end - at);
        at = end + 2;
        size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        size_t v = h.find_first_not_of(' ', colon + 1);
        // Names are stored in lower case so that the content-length lookup works however the
        // client wrote it. A repeated header keeps its last value.
        r.headers[lower(h.substr(0, colon))] = v == std::string::npos ? "" : h.substr(v);
    }
    size_t length = 0;
    if (auto it = r.headers.find("content-length"); it != r.headers.end()) length = std::strtoul(it->second.c_str(), nullptr, 10);
    if (length > kMaxBody) return false;
    // Starts with the body bytes that came along with the head; the loop reads only what is still
    // short of the declared length.
    r.body = data.substr(headEnd + 4);
    while (r.body.size() < length) {
        ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) return false;
        r.body.append(buf, size_t(k));
    }
    r.body.resize(length);
    return true;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 64) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: listen() failed");
    }
    // Started last, when the socket already listens and the port is known, so a client can connect
    // as soon as the constructor returns.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Shutting a connection down wakes a worker blocked in recv() or send(), which would
        // otherwise keep the join below waiting. Closing is left to the worker.
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    acceptor_.join();
    for (auto& t : workers_) t.join();  // the acceptor is gone: nobody adds to the list now
    ::close(listenFd_);
}

std::string HttpTestServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

void HttpTestServer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = std::move(handler);
}

void HttpTestServer::route(const std::string& method, const std::string& path, HttpTestResponse fixed) {
    // The reply is copied into the handler and copied again for each request, so one route can
    // answer many times.
    route(method, path, [fixed](const HttpTestRequest&) { return fixed; });
}

std::vector<HttpTestRequest> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

bool HttpTestServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // serve() signals after each recorded request. The result is false if the count is still short
    // when the time is up.
    return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= n; });
}

uint16_t HttpTestServer::closedPort() {
    uint16_t port = 0;
    ::close(bindLoopback(port));
    return port;
}

void HttpTestServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stop flag even when no client ever connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Checked again because a stop may have come since the top of the loop. A connection added
        // after the destructor's shutdown pass would not be shut by it, and its worker could block
        // the join.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Listed before its worker starts, since the worker looks the entry up to erase it when
        // done.
        open_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

bool HttpTestServer::sleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    // True when the whole delay passed, false when a stop cut it short. Signals for new requests
    // also wake this wait, but the condition sends it back to sleep.
    return !changed_.wait_for(lock, d, [&] { return stopping_; });
}

void HttpTestServer::serve(int fd) {
    HttpTestRequest req;
    if (readRequest(fd, req)) {
        Handler h;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the delay and the reply, so a test can see that a request arrived
            // while its answer is still held back.
            seen_.push_back(req);
            // The handler is copied out and called after the lock is released, so it may use the
            // server's own methods and does not hold up other connections.
            if (auto it = routes_.find({req.method, req.path}); it != routes_.end()) h = it->second;
        }
        changed_.notify_all();
        HttpTestResponse res = h ? h(req) : HttpTestResponse{404, "not found\n"};
        if (sleepUnlessStopped(res.delay)) {
            std::string head = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
            for (auto& [k, v] : res.headers) head += k + ": " + v + "\r\n";
            // Counts the filler too: a 6-byte body padded with 1048576 bytes announces 1048582.
            if (res.contentLength) head += "Content-Length: " + std::to_string(res.body.size() + res.filler) + "\r\n";
            head += "Connection: close\r\n\r\n";
            bool sent = sendAll(fd, head.data(), head.size()) && sendAll(fd, res.body.data(), res.body.size());
            // Filler goes out in 16 KiB pieces, so a huge body is never held in memory whole. The
            // loop ends early once the client hangs up.
            const std::string chunk(16 * 1024, 'x');
            for (size_t left = res.filler; sent && left > 0;) {
                size_t n = std::min(left, chunk.size());
                sent = sendAll(fd, chunk.data(), n);
                left -= n;
            }
        }
    }
    // Closing and unlisting happen under one lock. Otherwise the destructor could shut down a
    // number that was already closed and given to another socket.
    std::lock_guard lock(mutex_);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    open_.erase(std::find(open_.begin(), open_.end(), fd));
}

}  // namespace sf::test
