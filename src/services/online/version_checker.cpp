#include "services/online/version_checker.h"

#include <memory>
#include <optional>

#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/net/online_settings.h"
#include "platform/ui/text.h"

namespace sf {

void VersionChecker::describe(ClassBuilder<VersionChecker>& c) {
    c.field("currentVersion", &VersionChecker::currentVersion).field("newVersion", &VersionChecker::newVersion);
    c.routine("GetText", &VersionChecker::GetText);
}

void VersionChecker::onStart() {
    if (currentVersion) currentVersion->setText(std::string("Your Version: ") + app::version());
    startRoutine(GetText(), "GetText");
}

Routine VersionChecker::GetText() {
    HttpClient* http = world().service<HttpClient>();
    const OnlineSettings* settings = world().service<OnlineSettings>();
    if (!http || !settings || settings->versionUrl.empty()) co_return;
    // Shared with the completion, which may come after this routine and its owner are gone. The
    // wait holds a plain pointer: g++ 12 mishandles the lifetime of a capture with a destructor in
    // a co_await expression (the sanitizer caught a shared count going wrong), and the frame's
    // `reply` keeps the state alive for as long as the wait can be asked.
    auto reply = std::make_shared<std::optional<HttpResponse>>();
    http->get(settings->versionUrl, [reply](HttpResponse r) { *reply = std::move(r); });
    const std::optional<HttpResponse>* state = reply.get();
    co_await waitUntil([state] { return state->has_value(); });
    const HttpResponse& r = **reply;
    if (!r.ok) {
        log::info(r.error);
    } else if (newVersion) {
        newVersion->setText("Current Ver: " + r.body);
    }
}

}  // namespace sf
