#pragma once
// The advertising seam. Ads are numbered handles the caller creates, loads, shows and destroys
// on the game thread; a provider reports each ad's events on threads of its own, as a mobile ad
// network does, so a listener must not touch game state: it posts that work to gameThread(),
// which poll() drains once a frame on the game thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/core/game_thread_queue.h"

namespace sf {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* adFormatName(AdFormat f);  // "banner", "interstitial", ...
bool isFullScreen(AdFormat f);
bool isRewarded(AdFormat f);

enum class AdSize { SmartBanner, Banner };  // smart: the screen's width; banner: 320x50
enum class AdPosition { Bottom, Top };

struct AdPlacement {
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;
    bool showOnLoad = false;  // banners: appear as soon as they load, without show()
};

struct AdRequest {
    std::map<std::string, std::string> extras;  // sorted, so the request's log line is stable
    std::vector<std::string> keywords;
};

enum class ChildDirected { Unspecified, Yes, No };
struct RequestConfiguration {
    ChildDirected childDirected = ChildDirected::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct AdEvent {
    enum Kind { Loaded, FailedToLoad, Opening, FailedToShow, Impression, EarnedReward, Closed, Paid };
    Kind kind = Loaded;
    std::string error;         // FailedToLoad, FailedToShow
    double rewardAmount = 0;   // EarnedReward
    std::string rewardType;
    std::string currency;      // Paid
    std::int64_t valueMicros = 0;
    static AdEvent of(Kind k) {
        AdEvent e;
        e.kind = k;
        return e;
    }
};
const char* adEventName(AdEvent::Kind k);

using AdId = std::uint32_t;  // 0: no ad
using AdListener = std::function<void(const AdEvent&)>;

class AdsService {
public:
    explicit AdsService(AdSettings settings = {}) : settings_(std::move(settings)) {}
    virtual ~AdsService() = default;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    const AdSettings& settings() const { return settings_; }
    void setRequestConfiguration(RequestConfiguration c);
    RequestConfiguration requestConfiguration() const;
    // `done` runs once, on a provider thread.
    virtual void initialize(std::function<void()> done) = 0;

    AdId create(AdFormat format, const std::string& unitId, AdPlacement placement = {});
    // One listener per ad; setting another replaces it. Destroyed ads report nothing more.
    void setListener(AdId id, AdListener listener);
    // Logs the request with its unit and extras, then loads; a load replaces what was loaded.
    void load(AdId id, const AdRequest& request);
    void show(AdId id);  // a full-screen ad that has not loaded fails to show
    void hide(AdId id);  // banners only
    void destroy(AdId id);
    bool exists(AdId id) const;
    bool isLoaded(AdId id) const;  // any thread
    bool isShowing(AdId id) const;
    std::vector<AdId> ids(AdFormat format) const;  // the live ads of a format, oldest first
    bool fullScreenShowing() const;

    GameThreadQueue& gameThread() { return queue_; }
    // Once a frame on the game thread with the real time of the frame: the provider catches up
    // with its timers, then what its threads posted runs.
    virtual void poll(double realNow);

protected:
    struct Ad {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        AdPlacement placement;
        AdListener listener;
        bool loading = false, loaded = false, shown = false, showing = false;
        std::uint64_t loadSerial = 0;  // a later load makes the answer to an earlier one stale
    };
    virtual void startLoad(AdId id, AdFormat format, std::uint64_t serial) = 0;
    // Game thread: put the ad on screen, take it off. A provider without a screen does nothing.
    virtual void present(AdId, const Ad&) {}
    virtual void conceal(AdId) {}
    // A show refused (not loaded, another full-screen ad up): the provider reports the error.
    virtual void refuseShow(AdId id, const std::string& error) = 0;

    // Any thread: the provider's answers. Stale answers and events of destroyed ads are dropped;
    // a second answer to the same load changes nothing.
    void finishLoad(AdId id, std::uint64_t serial, bool ok, const std::string& error);
    void emit(AdId id, const AdEvent& e);

private:
    AdSettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<AdId, Ad> ads_;
    AdId next_ = 1;
    RequestConfiguration config_;
    GameThreadQueue queue_;
};

}  // namespace sf
