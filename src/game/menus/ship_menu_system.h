#pragma once
// The ship-select screen: a button per skin, pressable once its skin is unlocked (the default
// always is), each recording its choice and showing the skin large in the select window.
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class Image;
class RectTransform;

}  // namespace sf

namespace sf::game {

class ShipMenuSystem : public Component {
    SF_COMPONENT(ShipMenuSystem)
public:
    Ref<Image> image;  // the large preview
    Ref<RectTransform> ShipSelectCanvas;
    std::vector<Ref<Entity>> ships;  // entry 0 the default skin, entry n skin n; a child "Lock" marks it locked
    static void describe(ClassBuilder<ShipMenuSystem>& c);

    void onStart() override;

    void SetShipGameView(int ship);
    void ShipImageSetter(Entity* picture);
    void closeShipSelect();
};

}  // namespace sf::game
