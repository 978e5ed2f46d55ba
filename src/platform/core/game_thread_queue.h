#pragma once
// Work handed to the game thread by threads of a service (a network reply, an ad network's
// callback). Any thread posts; the service that owns the queue drains it once a frame on the game
// thread, so the posted steps run between frames and never inside one another.
#include <functional>
#include <mutex>
#include <vector>

namespace sf {

class GameThreadQueue {
public:
    void post(std::function<void()> step) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(step));
    }

    // Runs what was posted before the call; steps posted while draining wait for the next call.
    // Returns how many ran.
    size_t drain() {
        {
            std::lock_guard lock(mutex_);
            running_.swap(pending_);
        }
        const size_t n = running_.size();
        for (auto& step : running_) step();
        running_.clear();
        return n;
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;  // kept to reuse its storage
};

}  // namespace sf
