/*
 * Passes runs between caller and worker through pending_: start() raises it, loop() runs the job
 * and lowers it, wait() sleeps until it is down. mutex_ guards the flags and error_, and one
 * condition variable serves both directions.
 */
#include "platform/render/detail/present_thread.h"

#include <utility>

namespace sf::detail {

PresentThread::PresentThread(std::function<void()> job) : job_(std::move(job)), thread_([this] { loop(); }) {}

PresentThread::~PresentThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PresentThread::start() {
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    changed_.notify_all();
}

void PresentThread::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    // The exchange empties error_, so a failure is thrown once.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void PresentThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        if (!pending_) return;  // stopping, with nothing left to run
        // Released during the job, so wait() and the destructor can take the mutex meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            job_();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace sf::detail
