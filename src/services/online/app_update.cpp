/*
 * At start a routine asks the store service about updates, waits over frames for the reply, shows
 * it and starts a second routine that runs the store's update flow. Both rely on the service
 * pointer taken in onCreate; while it is null, BeginUPdate starts neither.
 */
#include "services/online/app_update.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf {

void AppUpdate::describe(ClassBuilder<AppUpdate>& c) {
    c.field("inAppStatus", &AppUpdate::inAppStatus);
    c.method("BeginUPdate", &AppUpdate::BeginUPdate);
    c.routine("CheckForUpdate", &AppUpdate::CheckForUpdate);
}

void AppUpdate::onCreate() { appUpdateManager = world().service<AppUpdateService>(); }

void AppUpdate::onStart() { BeginUPdate(); }

void AppUpdate::BeginUPdate() {
    if (appUpdateManager) startRoutine(CheckForUpdate(), "CheckForUpdate");
}

Routine AppUpdate::CheckForUpdate() {
    struct Answer {
        bool ok;
        AppUpdateInfo info;
    };
    // The waits hold plain pointers to state their frame owns (see VersionChecker::GetText).
    auto answer = std::make_shared<std::optional<Answer>>();
    // The callback shares ownership of the answer, so a reply arriving after the routine has ended
    // still has somewhere to write.
    appUpdateManager->requestUpdateInfo([answer](bool ok, AppUpdateInfo info) { *answer = Answer{ok, info}; });
    const std::optional<Answer>* answered = answer.get();
    co_await waitUntil([answered] { return answered->has_value(); });
    // A failed query ends here, with the status text unchanged and no update started.
    if (!(*answer)->ok) co_return;
    const AppUpdateInfo info = (*answer)->info;
    if (inAppStatus)
        inAppStatus->setText(info.availability == UpdateAvailability::UpdateAvailable ? "Current Ver: UpdateAvailable"
                                                                                      : "NO UPDATE");
    // Also when nothing is available: the store then declines.
    startRoutine(StartImmediateUpdate(info, AppUpdateOptions{AppUpdateType::Immediate, false}), "StartImmediateUpdate");
}

Routine AppUpdate::StartImmediateUpdate(AppUpdateInfo info, AppUpdateOptions options) {
    auto ended = std::make_shared<bool>(false);
    // The result is ignored: success or refusal, the report ends the wait.
    appUpdateManager->startUpdate(info, options, [ended](bool) { *ended = true; });
    const bool* over = ended.get();
    co_await waitUntil([over] { return *over; });
}

}  // namespace sf
