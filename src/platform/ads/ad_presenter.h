#pragma once
// Puts a local provider's ads on screen: a banner strip at the bottom or the top, sized by its
// ad size, and full-screen house ads with a countdown and a close control, each a template drawn
// on a canvas above the game's and kept across scene loads. Game thread only.
#include <functional>
#include <unordered_map>

#include "platform/ads/ads_service.h"
#include "platform/core/object.h"

namespace sf {

class Entity;
class World;

class AdPresenter {
public:
    static constexpr const char* kFullScreenTemplate = "ads/house_ad";
    static constexpr const char* kBannerTemplate = "ads/banner";

    explicit AdPresenter(World& world) : world_(world) {}
    AdPresenter(const AdPresenter&) = delete;
    AdPresenter& operator=(const AdPresenter&) = delete;

    // onReward when the countdown of a rewarded kind runs out, onClose when the player closes
    // it. Without the template the ad closes at once, so nothing is left blocking play.
    void showFullScreen(AdId id, AdFormat format, double countdown, std::function<void()> onReward,
                        std::function<void()> onClose);
    void showBanner(AdId id, const AdPlacement& placement);
    void remove(AdId id);
    bool onScreen(AdId id) const;

private:
    World& world_;
    std::unordered_map<AdId, Ref<Entity>> shown_;
};

}  // namespace sf
