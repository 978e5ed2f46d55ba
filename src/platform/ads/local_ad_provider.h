#pragma once
// The desktop's ad network: house ads for the game itself. Loads answer after the settings' delay
// and fail at their rate; every answer and event comes from the provider's own thread. Its timers
// run on the frame's real time, and poll() waits until the thread has delivered what is due, so
// a headless run sees the same events at the same frames every time.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "platform/ads/ad_presenter.h"
#include "platform/ads/ads_service.h"

namespace sf {

class LocalAdProvider : public AdsService {
public:
    // Without a presenter (no world) full-screen ads open and close at once.
    LocalAdProvider(AdSettings settings, AdPresenter* presenter);
    ~LocalAdProvider() override;

    void initialize(std::function<void()> done) override;
    void poll(double realNow) override;

protected:
    void startLoad(AdId id, AdFormat format, std::uint64_t serial) override;
    void present(AdId id, const Ad& ad) override;
    void conceal(AdId id) override;
    void refuseShow(AdId id, const std::string& error) override;

private:
    void at(double due, std::function<void()> task);  // runs on the thread once the clock is there
    void soon(std::function<void()> task);            // at the next poll
    void run();
    bool due() const { return !tasks_.empty() && tasks_.begin()->first <= now_; }

    AdPresenter* presenter_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::multimap<double, std::function<void()>> tasks_;  // by due time, then by order of asking
    double now_ = 0;
    bool busy_ = false, stop_ = false;
    std::mt19937 rng_;
    std::thread worker_;  // started by the first task
};

}  // namespace sf
