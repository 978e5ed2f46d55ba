/*
 * Builds ad entities from templates and keeps one for each ad id in shown_, so that it can be
 * removed later. Both show methods first remove what the id already has on screen. A missing
 * template is not an error: a banner is skipped, and a full-screen ad reports its end at once.
 */
#include "platform/ads/ad_presenter.h"

#include "platform/ads/house_ad.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace sf {

namespace {

constexpr float kBannerHeight = 150;        // reference units: 50 device points on a phone
constexpr float kStandardBannerWidth = 960;  // 320 points

bool haveTemplate(World& w, const char* path) { return w.content() && w.content()->hasTemplate(path); }

Entity* build(World& w, const char* path) {
    Entity* e = w.instantiate(path);
    e->keepAcrossScenes();
    return e;
}

}  // namespace

void AdPresenter::showFullScreen(AdId id, AdFormat format, double countdown, std::function<void()> onReward,
                                 std::function<void()> onClose) {
    remove(id);
    if (!haveTemplate(world_, kFullScreenTemplate)) {
        log::info(std::string("ads: no template ") + kFullScreenTemplate + "; the ad closes at once");
        // The reward comes before the close, so a caller that settles up in onClose already knows
        // about it.
        if (isRewarded(format) && onReward) onReward();
        if (onClose) onClose();
        return;
    }
    Entity* e = build(world_, kFullScreenTemplate);
    shown_[id] = e;
    if (auto* ad = e->getComponentInChildren<HouseAd>()) ad->begin(isRewarded(format), countdown, std::move(onReward), std::move(onClose));
}

void AdPresenter::showBanner(AdId id, const AdPlacement& placement) {
    remove(id);
    if (!haveTemplate(world_, kBannerTemplate)) return;
    Entity* e = build(world_, kBannerTemplate);
    shown_[id] = e;
    Entity* strip = e->findChild("Strip");
    auto* rt = strip ? strip->getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // y serves as anchor and pivot alike: 1 puts the strip's top edge on the canvas's top edge, 0
    // its bottom edge on the bottom.
    const float y = placement.position == AdPosition::Top ? 1.0f : 0.0f;
    if (placement.size == AdSize::SmartBanner) {
        rt->anchorMin = {0, y};
        rt->anchorMax = {1, y};
        // The anchors span the full width, so a width delta of 0 means exactly as wide as the
        // parent.
        rt->sizeDelta = {0, kBannerHeight};
    } else {
        rt->anchorMin = rt->anchorMax = {0.5f, y};
        rt->sizeDelta = {kStandardBannerWidth, kBannerHeight};
    }
    rt->pivot = {0.5f, y};
    rt->anchoredPosition = {0, 0};
}

void AdPresenter::remove(AdId id) {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    // The entity may already have been destroyed elsewhere; its entry is erased all the same.
    if (it->second) world_.destroy(it->second.get());
    shown_.erase(it);
}

bool AdPresenter::onScreen(AdId id) const {
    auto it = shown_.find(id);
    return it != shown_.end() && it->second;
}

}  // namespace sf
