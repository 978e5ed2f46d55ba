/*
 * Keeps the state of each ad and passes the real work to startLoad, present, conceal and
 * refuseShow. An ad goes through create, load and show; finishLoad takes the answer to a load and
 * emit passes events to the listener. mutex_ guards the shared state, and those calls and the
 * listeners run after it is released, so they can call back into the service. Work meant for the
 * game thread waits in queue_ until poll drains it.
 */
#include "platform/ads/ads_service.h"

#include <algorithm>

#include "platform/core/log.h"

namespace sf {

const char* adFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

bool isFullScreen(AdFormat f) { return f != AdFormat::Banner; }
bool isRewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

const char* adEventName(AdEvent::Kind k) {
    switch (k) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::FailedToLoad: return "failed to load";
        case AdEvent::Opening: return "opening";
        case AdEvent::FailedToShow: return "failed to show";
        case AdEvent::Impression: return "impression";
        case AdEvent::EarnedReward: return "earned reward";
        case AdEvent::Closed: return "closed";
        case AdEvent::Paid: return "paid";
    }
    return "?";
}

void AdsService::setRequestConfiguration(RequestConfiguration c) {
    std::string devices;
    for (const auto& d : c.testDeviceIds) devices += (devices.empty() ? "" : ",") + d;
    log::info("ad configuration child-directed=" +
              std::string(c.childDirected == ChildDirected::Unspecified ? "unspecified"
                          : c.childDirected == ChildDirected::Yes       ? "yes"
                                                                        : "no") +
              " test-devices=" + devices);
    std::lock_guard lock(mutex_);
    config_ = std::move(c);
}

RequestConfiguration AdsService::requestConfiguration() const {
    std::lock_guard lock(mutex_);
    return config_;
}

AdId AdsService::create(AdFormat format, const std::string& unitId, AdPlacement placement) {
    std::lock_guard lock(mutex_);
    // The counter only goes up, so a late answer for a destroyed ad can't reach a newer one.
    const AdId id = next_++;
    Ad& ad = ads_[id];
    ad.format = format;
    ad.unitId = unitId;
    ad.placement = placement;
    return id;
}

void AdsService::setListener(AdId id, AdListener listener) {
    std::lock_guard lock(mutex_);
    if (auto it = ads_.find(id); it != ads_.end()) it->second.listener = std::move(listener);
}

void AdsService::load(AdId id, const AdRequest& request) {
    AdFormat format;
    std::uint64_t serial;
    std::string line;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        Ad& ad = it->second;
        format = ad.format;
        ad.loading = true;
        ad.loaded = false;
        // Each load gets its own number, so a newer load makes the older one void. If load 1 is
        // still running when load 2 starts, finishLoad drops the answer to 1 and accepts the one
        // to 2. An ad that was ready stops being ready until the new answer comes.
        serial = ++ad.loadSerial;
        line = "ad request " + std::string(adFormatName(format)) + " unit=" + ad.unitId;
    }
    for (const auto& [key, value] : request.extras) line += " " + key + "=" + value;
    if (!request.keywords.empty()) {
        line += " keywords=";
        for (size_t i = 0; i < request.keywords.size(); ++i) line += (i ? "," : "") + request.keywords[i];
    }
    log::info(line);
    startLoad(id, format, serial);
}

// The decision and the showing flag are made under one lock, so two threads can't both get a
// full-screen ad accepted. A refusal is reported through refuseShow once the lock is released.
void AdsService::show(AdId id) {
    std::string refused;
    Ad copy;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        Ad& ad = it->second;
        if (ad.format == AdFormat::Banner) {
            // For a banner this records the wish to be seen. If it hasn't loaded yet, finishLoad
            // puts it on screen when the load succeeds.
            ad.shown = true;
            if (!ad.loaded || ad.showing) return;
        } else if (!ad.loaded) {
            refused = "Ad is not ready.";
        } else if (ad.showing) {
            return;
        } else {
            for (const auto& [other, o] : ads_)
                if (other != id && o.showing && isFullScreen(o.format)) refused = "Another ad is showing.";
        }
        if (refused.empty()) {
            ad.showing = true;
            if (isFullScreen(ad.format)) ad.loaded = false;  // a full-screen ad is shown once
            // present works from a copy, because another thread may destroy the ad once the lock
            // is gone.
            copy = ad;
        }
    }
    if (!refused.empty()) refuseShow(id, refused);
    else present(id, copy);
}

// The banner stays loaded, so a later show brings it back without a new load. Clearing shown also
// keeps a load in progress from presenting it, unless its placement has showOnLoad.
void AdsService::hide(AdId id) {
    bool wasShowing = false;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end() || it->second.format != AdFormat::Banner) return;
        it->second.shown = false;
        wasShowing = it->second.showing;
        it->second.showing = false;
    }
    if (wasShowing) conceal(id);
}

void AdsService::destroy(AdId id) {
    bool wasShowing = false;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        wasShowing = it->second.showing;
        // The entry goes before conceal is called, so an event emitted for this id from then on
        // finds no ad and reaches no listener.
        ads_.erase(it);
    }
    if (wasShowing) conceal(id);
}

bool AdsService::exists(AdId id) const {
    std::lock_guard lock(mutex_);
    return ads_.count(id) > 0;
}

bool AdsService::isLoaded(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.loaded;
}

// A banner counts as showing from the moment finishLoad accepts it, a little before the game
// thread presents it.
bool AdsService::isShowing(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.showing;
}

std::vector<AdId> AdsService::ids(AdFormat format) const {
    std::vector<AdId> out;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, ad] : ads_)
            if (ad.format == format) out.push_back(id);
    }
    // Ids rise with each create, so sorted order is the order of creation.
    std::sort(out.begin(), out.end());
    return out;
}

bool AdsService::fullScreenShowing() const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, ad] : ads_)
        if (ad.showing && isFullScreen(ad.format)) return true;
    return false;
}

void AdsService::poll(double) { queue_.drain(); }

void AdsService::finishLoad(AdId id, std::uint64_t serial, bool ok, const std::string& error) {
    bool presentBanner = false;
    Ad copy;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        Ad& ad = it->second;
        // Drops the answer to an overtaken load, and also a second answer to the same load, since
        // the first has cleared loading.
        if (ad.loadSerial != serial || !ad.loading) return;
        ad.loading = false;
        ad.loaded = ok;
        // A banner that is already showing is not presented again when it reloads.
        if (ok && ad.format == AdFormat::Banner && (ad.shown || ad.placement.showOnLoad) && !ad.showing) {
            ad.shown = true;
            ad.showing = true;
            presentBanner = true;
            copy = ad;
        }
    }
    AdEvent e;
    e.kind = ok ? AdEvent::Loaded : AdEvent::FailedToLoad;
    e.error = error;
    emit(id, e);
    // Banners go on screen from the game thread, like every other presentation.
    if (presentBanner) queue_.post([this, id, copy] {
            // The banner may have been hidden or destroyed between the post and the drain, so its
            // state is tested again.
            if (isShowing(id)) present(id, copy);
        });
}

void AdsService::emit(AdId id, const AdEvent& e) {
    AdListener listener;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        // The flag is cleared before the listener runs, so a listener told of Closed can show the
        // next ad straight away without being refused.
        if (isFullScreen(it->second.format) && (e.kind == AdEvent::Closed || e.kind == AdEvent::FailedToShow))
            it->second.showing = false;
        // The listener is copied under the lock and called without it, so it may replace itself or
        // destroy its ad. It runs on whichever thread called emit.
        listener = it->second.listener;
    }
    if (listener) listener(e);
}

}  // namespace sf
