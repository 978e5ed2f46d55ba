#include "services/ads/gdpr_check.h"

#include "services/ads/admanager.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"

namespace sf {

namespace {
constexpr std::string_view kNpa = "npa";  // 1 personalised, 0 not, -1 not chosen this start
}

void GDPRCheck::describe(ClassBuilder<GDPRCheck>& c) {
    c.field("gdprpopup", &GDPRCheck::gdprpopup);
    c.method("OnUserClickAccept", &GDPRCheck::OnUserClickAccept).method("OnUserExit", &GDPRCheck::OnUserExit);
}

void GDPRCheck::onStart() {
    CheckNPA();
    // The ad manager marks every start as "not chosen" (-1) once it has read the choice, so it is
    // asked whether one was stored when the run began.
    const Prefs* p = world().service<Prefs>();
    const bool chosen = Admanager::Instance ? Admanager::Instance->npaWasStored() : p && p->has(kNpa);
    if (gdprpopup) gdprpopup->setActive(p && !chosen);
}

int GDPRCheck::CheckNPA() const {
    const Prefs* p = world().service<Prefs>();
    return p ? p->getInt(kNpa, -1) : -1;
}

void GDPRCheck::answer(int npa) {
    if (auto* p = world().service<Prefs>()) p->setInt(kNpa, npa);
    if (gdprpopup) gdprpopup->setActive(false);
}

void GDPRCheck::OnUserClickAccept() { answer(1); }
void GDPRCheck::OnUserExit() { answer(0); }

}  // namespace sf
