#pragma once
// A thread that runs one job at a time while its caller goes on: a window's present (internal
// to render/). The caller waits for the job before touching what it uses again.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace sf::detail {

class PresentThread {
public:
    explicit PresentThread(std::function<void()> job);
    ~PresentThread();  // after the job under way, if any
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    void start();  // one run of the job; the last one must have been waited for
    // Until no run is under way; what a run threw is thrown here.
    void wait();

private:
    void loop();
    std::function<void()> job_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false, stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: started once the rest is in place
};

}  // namespace sf::detail
