#pragma once
// The gameplay ad manager: one per run, kept across scenes. Initialises the ads service, keeps
// a banner, an interstitial and a rewarded video loaded, and shows and hides them for the rest
// of the game. Sends the stored personalisation choice ("npa") with every request.
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {

class Admanager : public Component {
    SF_COMPONENT(Admanager)
public:
    static inline Ref<Admanager> Instance;  // never cleared; tested for absence

    AdId bannerView = 0;
    AdId interstitial = 0;
    AdId rewardBasedVideo = 0;
    std::vector<std::string> deviceIds;
    // Ad units; left empty in the scene, they come from the build's ad settings.
    std::string bannerID, videoID, rewardVideoID, openAppID;
    int npavalue = 0;
    bool disableAd = false;  // interstitials are not shown while set

    static void describe(ClassBuilder<Admanager>& c);
    void onCreate() override;
    void onStart() override;

    void showbanner();
    void hidebanner();
    void _setNPA();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RquestOpenApp();
    void ShowInterstitial();
    void ShowRewardBasedVideo();
    bool IsInterstitialAdAvailable() const;
    bool IsRewardVideoAvailable() const;
    // Whether "npa" held a choice when this run started (the consent popup asks when it did not).
    bool npaWasStored() const { return npaWasStored_; }

private:
    using Reaction = void (Admanager::*)(AdId, const AdEvent&);
    AdsService* ads() const;
    AdRequest CreateAdRequest() const;
    void HandleInitCompleteAction();
    AdId make(AdFormat format, const std::string& unit, AdPlacement placement = {});
    void replace(AdId& slot, AdId fresh);
    void attach(AdId id, Reaction react);
    void onRewardedVideoEvent(AdId id, const AdEvent& e);
    void onBannerEvent(AdId id, const AdEvent& e);
    void onBannerFailure(AdId id, const AdEvent& e);
    void onInterstitialEvent(AdId id, const AdEvent& e);
    bool npaWasStored_ = false;
    AdId reactingBanner_ = 0;
};

}  // namespace sf
