#pragma once
// The consent popup: the player says whether ads may be personalised, and the answer is stored
// for the ad requests of the next start. The popup opens on the first start, while no answer
// has ever been stored.
#include "platform/core/entity.h"

namespace sf {

class GDPRCheck : public Component {
    SF_COMPONENT(GDPRCheck)
public:
    Ref<Entity> gdprpopup;
    static void describe(ClassBuilder<GDPRCheck>& c);
    void onStart() override;
    void OnUserClickAccept();
    void OnUserExit();

private:
    int CheckNPA() const;
    void answer(int npa);
};

}  // namespace sf
