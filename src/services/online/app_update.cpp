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
    auto answer = std::make_shared<std::optional<Answer>>();
    appUpdateManager->requestUpdateInfo([answer](bool ok, AppUpdateInfo info) { *answer = Answer{ok, info}; });
    co_await waitUntil([answer] { return answer->has_value(); });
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
    appUpdateManager->startUpdate(info, options, [ended](bool) { *ended = true; });
    co_await waitUntil([ended] { return *ended; });
}

}  // namespace sf
