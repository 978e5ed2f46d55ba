#include "game/autopilot/menu_pilot.h"

#include "platform/ads/ads_service.h"
#include "platform/ads/house_ad.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/placement.h"

namespace sf::game {

void MenuPilot::describe(ClassBuilder<MenuPilot>&) {}

namespace {
constexpr double kSettle = 1.0;  // the menu is seen for a moment before the tap
constexpr double kRetry = 1.0;   // a tap that did not take is tried again
constexpr int kTouch = 0;
constexpr int kAdTouch = 1;  // the play pilot holds touch 0 for steering
}  // namespace

void MenuPilot::update() {
    Input* input = world().service<Input>();
    Entity* e = nullptr;
    int touch = kTouch;
    // A full-screen ad is watched to its end and closed, as a person would.
    const AdsService* ads = world().service<AdsService>();
    if (HouseAd* ad = ads && ads->fullScreenShowing() ? world().findObjectOfType<HouseAd>() : nullptr) {
        if (ad->remaining() <= 0 && ad->closeButton) e = &ad->closeButton->entity();
        touch = kAdTouch;
    } else if (world().activeScene() == "Menu") {
        // The consent popup of a first start is answered before play.
        Entity* consent = world().find("Canvas/Consent");
        e = world().find(consent && consent->activeInHierarchy() ? "Canvas/Consent/Panel/Accept" : "Canvas/MainMenu/ClassicButton");
    }
    Button* button = e ? e->getComponent<Button>() : nullptr;
    if (!input || !button || !button->interactable) {
        onMenu_ = 0;
        tapStep_ = 0;
        return;
    }
    onMenu_ += world().time().unscaledDeltaTime;
    if (onMenu_ < kSettle) return;
    const Vec2 centre = placeOf(*e).screen().center();
    if (tapStep_ == 0) {
        input->injectTouch(touch, TouchPhase::Began, centre);
        tapStep_ = 1;
    } else if (tapStep_ == 1) {
        input->injectTouch(touch, TouchPhase::Ended, centre);
        tapStep_ = 2;
        onMenu_ = kSettle - kRetry;
    } else {
        tapStep_ = 0;
    }
}

void enableMenuPilot(World& world) {
    if (world.findObjectOfType<MenuPilot>()) return;
    Entity* e = world.createEntity("MenuPilot");
    e->keepAcrossScenes();
    e->addComponent<MenuPilot>();
    log::info("autopilot: plays from the menu");
}

}  // namespace sf::game
