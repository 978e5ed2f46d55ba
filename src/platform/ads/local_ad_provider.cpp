/*
 * Plays an ad network out of a queue of timed tasks. Game-thread calls queue work stamped with a
 * due time; poll() moves the clock, lets the single worker run what is due, waits for it, and then
 * hands over to the base class poll. The mutex m_ guards the clock, the queue, the flags and the
 * random generator, and is released while a task runs.
 */
#include "platform/ads/local_ad_provider.h"

#include <algorithm>

namespace sf {

namespace {
constexpr double kRewardAmount = 1;
constexpr std::int64_t kImpressionMicros = 1500;  // what the house pays itself per impression
}

// this->settings() reads the stored copy; the plain name would be the parameter, which has just
// been moved from.
LocalAdProvider::LocalAdProvider(AdSettings settings, AdPresenter* presenter)
    : AdsService(std::move(settings)), presenter_(presenter), rng_(this->settings().seed) {}

// Joining here, before the base class goes, matters because tasks call its emit() and
// finishLoad(). Tasks not yet started are dropped, and joinable() is false if nothing was ever
// queued.
LocalAdProvider::~LocalAdProvider() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// A waiting worker is not woken here; poll() does that once the clock has moved.
void LocalAdProvider::at(double dueAt, std::function<void()> task) {
    std::lock_guard lock(m_);
    tasks_.emplace(dueAt, std::move(task));
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void LocalAdProvider::soon(std::function<void()> task) {
    double now;
    {
        // Released before at() is called, since at() locks the same non-recursive mutex.
        std::lock_guard lock(m_);
        now = now_;
    }
    at(now, std::move(task));
}

void LocalAdProvider::run() {
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || due(); });
        if (stop_) return;
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        // Set before the lock is released, so poll() still waits for a task that has left the
        // queue.
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void LocalAdProvider::poll(double realNow) {
    {
        std::unique_lock lock(m_);
        now_ = std::max(now_, realNow);
        // A task the worker took before this poll (a new worker runs what is due at once) is
        // waited for too, or what it delivers would land a frame later in some runs.
        if (due() || busy_) {
            wake_.notify_one();
            idle_.wait(lock, [this] { return stop_ || (!busy_ && !due()); });
        }
    }
    AdsService::poll(realNow);
}

void LocalAdProvider::initialize(std::function<void()> done) { soon(std::move(done)); }

void LocalAdProvider::startLoad(AdId id, AdFormat, std::uint64_t serial) {
    bool fail;
    double dueAt;
    {
        std::lock_guard lock(m_);
        // The outcome is drawn at request time, so failures follow the seed and the order of
        // loads.
        fail = std::uniform_real_distribution<double>(0, 1)(rng_) < settings().failureRate;
        dueAt = now_ + settings().loadDelay;
    }
    at(dueAt, [this, id, serial, fail] { finishLoad(id, serial, !fail, fail ? "No fill." : ""); });
}

void LocalAdProvider::present(AdId id, const Ad& ad) {
    auto paid = [this, id] {
        AdEvent e;
        e.kind = AdEvent::Paid;
        e.currency = "USD";
        e.valueMicros = kImpressionMicros;
        emit(id, e);
    };
    if (ad.format == AdFormat::Banner) {
        if (presenter_) presenter_->showBanner(id, ad.placement);
        soon([this, id, paid] {
            emit(id, AdEvent::of(AdEvent::Impression));
            paid();
        });
        return;
    }
    // Queued before the presenter is called, so Opening stays ahead of the reward and Closed:
    // tasks with equal due times run in the order they were added.
    soon([this, id, paid] {
        emit(id, AdEvent::of(AdEvent::Opening));
        emit(id, AdEvent::of(AdEvent::Impression));
        paid();
    });
    auto reward = [this, id] {
        soon([this, id] {
            AdEvent e;
            e.kind = AdEvent::EarnedReward;
            e.rewardAmount = kRewardAmount;
            e.rewardType = "reward";
            emit(id, e);
        });
    };
    auto close = [this, id] {
        if (presenter_) presenter_->remove(id);
        soon([this, id] { emit(id, AdEvent::of(AdEvent::Closed)); });
    };
    if (presenter_) presenter_->showFullScreen(id, ad.format, settings().countdown, reward, close);
    else {
        if (isRewarded(ad.format)) reward();
        close();
    }
}

void LocalAdProvider::conceal(AdId id) {
    if (presenter_) presenter_->remove(id);
}

void LocalAdProvider::refuseShow(AdId id, const std::string& error) {
    soon([this, id, error] {
        AdEvent e;
        e.kind = AdEvent::FailedToShow;
        e.error = error;
        emit(id, e);
    });
}

}  // namespace sf
