#pragma once
// The app store's in-app update service, for builds that ship through a store with one. It says
// whether the store holds a newer build and runs the store's own update flow. The desktop build
// has no store and so no implementation: nothing sets this service, and its users do nothing.
// Answers come on the game thread, at a later frame than the request.
#include <functional>

namespace sf {

enum class UpdateAvailability {
    Unknown = 0,
    UpdateNotAvailable = 1,
    UpdateAvailable = 2,
    DeveloperTriggeredUpdateInProgress = 3,
};

enum class AppUpdateType { Flexible, Immediate };

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
};

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Immediate;
    bool allowAssetPackDeletion = false;
};

class AppUpdateService {
public:
    using InfoDone = std::function<void(bool ok, AppUpdateInfo info)>;
    using UpdateDone = std::function<void(bool ok)>;
    virtual ~AppUpdateService() = default;
    virtual void requestUpdateInfo(InfoDone done) = 0;
    // The store may decline (nothing to update); `done` runs when its flow ends either way.
    virtual void startUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options, UpdateDone done) = 0;
};

}  // namespace sf
