#pragma once
// The menu's store update check: where the build has a store update service, asks it whether an
// update exists, shows the answer and hands over to the store's immediate update flow. Without
// one (this desktop build) it does nothing at all.
#include "platform/core/component.h"
#include "platform/store/app_update_service.h"

namespace sf {

class Text;

class AppUpdate : public Component {
    SF_COMPONENT(AppUpdate)
public:
    Ref<Text> inAppStatus;
    AppUpdateService* appUpdateManager = nullptr;  // the store's, where there is one
    static void describe(ClassBuilder<AppUpdate>& c);
    void onCreate() override;
    void onStart() override;
    void BeginUPdate();
    Routine CheckForUpdate();
    Routine StartImmediateUpdate(AppUpdateInfo info, AppUpdateOptions options);
};

}  // namespace sf
