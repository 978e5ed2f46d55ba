#pragma once
// The full-format ad manager behind the ads test panel: every format of the ads service on its
// own ad units, each step reported to the log and to a status text, and scene listeners raised
// for the main events. Its operations run only from the panel's controls, apart from the banner
// requested at start-up and the app-open ad shown on return from the background.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads_service.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_call.h"

namespace sf {

class Text;

class Admgr : public Component {
    SF_COMPONENT(Admgr)
public:
    static inline Ref<Admgr> Instance;  // the last one that reached its first frame

    AdId appOpenAd = 0;
    AdId bannerView = 0;
    AdId interstitialAd = 0;
    AdId rewardedAd = 0;
    AdId rewardedInterstitialAd = 0;
    std::vector<UiCall> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent;
    Ref<Text> statusText;
    bool showFpsMeter = true;
    Ref<Text> fpsMeter;
    float deltaTime = 0;

    static void describe(ClassBuilder<Admgr>& c);
    void onStart() override;
    void onApplicationPause(bool paused) override;

    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void OpenAdInspector();
    bool IsInterstitialAdAvailable() const;
    bool IsRewardVideoAvailable() const;
    bool isShowingAppOpenAd() const { return *showingAppOpen_; }

private:
    struct Line;  // how one event of one format is reported
    AdsService* ads() const;
    AdRequest CreateAdRequest() const;
    void PrintStatus(const std::string& message);
    void raise(const std::vector<UiCall> Admgr::*list);
    // The listener of one ad: each event prints its line and raises its list, then runs
    // onGameThread; onProviderThread runs first, where the event is reported.
    void listen(AdId id, const std::vector<Line>& lines,
                std::function<void(Admgr& self, AdId id, const AdEvent& e)> onGameThread = {},
                std::function<void(const AdEvent& e)> onProviderThread = {});
    std::thread::id gameThread_;
    // Set and cleared by the provider's threads, which may outlive this component.
    std::shared_ptr<std::atomic<bool>> showingAppOpen_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace sf
