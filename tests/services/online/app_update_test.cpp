// The store update check: nothing at all without a store, and with one the answer shown and the
// immediate update asked for after every successful check.
#include <gtest/gtest.h>

#include <optional>

#include "services/fixtures/online/online_support.h"
#include "platform/store/app_update_service.h"
#include "services/online/app_update.h"

using namespace sf;

namespace {

// A store that answers when the test says so.
struct FakeStore : AppUpdateService {
    // Counts each check asked for, so a test can tell a repeated check from one that never came.
    int infoRequests = 0;
    InfoDone pendingInfo;
    std::vector<std::pair<AppUpdateInfo, AppUpdateOptions>> updates;
    void requestUpdateInfo(InfoDone done) override {
        ++infoRequests;
        pendingInfo = std::move(done);
    }
    // Records the request and answers before it returns, so the flow is already finished when the
    // caller gets control back and the test has no second answer to give.
    void startUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options, UpdateDone done) override {
        updates.emplace_back(info, options);
        done(false);  // declined: the flow is over
    }
    void answer(bool ok, UpdateAvailability a) {
        // An answer with no check waiting fails the test here and leaves the method, instead of
        // calling an empty function, which would throw.
        ASSERT_TRUE(pendingInfo);
        // The callback is taken out and the slot emptied before the call, so a new check started
        // from inside the callback keeps its own callback in the slot.
        auto done = std::move(pendingInfo);
        pendingInfo = nullptr;
        done(ok, AppUpdateInfo{a, 42});
    }
};

struct AppUpdateFixture : online_fixture::OnlineFixture {
    FakeStore store;
    // The component makes its first check by itself during this call, so a test that wants a store
    // must set the service first.
    AppUpdate* open() {
        reopen("Versions");
        h.frames(1);
        return h.world().findObjectOfType<AppUpdate>();
    }
};

}  // namespace

TEST_F(AppUpdateFixture, WithoutAStoreNothingHappensEvenOnBeginUpdate) {
    AppUpdate* u = open();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->appUpdateManager, nullptr);
    u->BeginUPdate();
    // Calls the method by its name, which is found and so returns true even with no store to ask.
    EXPECT_TRUE(u->call("BeginUPdate"));  // as a button would
    h.frames(3);
    EXPECT_EQ(text("Status"), "STORE");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AppUpdateFixture, ShowsTheAnswerThenAsksForAnImmediateUpdateEitherWay) {
    struct Case { UpdateAvailability availability; const char* shown; };
    for (Case c : {Case{UpdateAvailability::UpdateAvailable, "Current Ver: UpdateAvailable"},
                   Case{UpdateAvailability::UpdateNotAvailable, "NO UPDATE"},
                   Case{UpdateAvailability::Unknown, "NO UPDATE"},
                   Case{UpdateAvailability::DeveloperTriggeredUpdateInProgress, "NO UPDATE"}}) {
        SCOPED_TRACE(c.shown);
        // Clears the count, the waiting callback and the recorded updates of the case before, so
        // the expected count of 1 holds in each case.
        store = FakeStore{};
        h.world().setService<AppUpdateService>(&store);
        ASSERT_TRUE(open());
        EXPECT_EQ(store.infoRequests, 1);
        EXPECT_EQ(text("Status"), "STORE");  // nothing before the answer
        store.answer(true, c.availability);
        h.frames(1);
        EXPECT_EQ(text("Status"), c.shown);
        ASSERT_EQ(store.updates.size(), 1u);
        EXPECT_EQ(store.updates[0].first.availability, c.availability);
        EXPECT_EQ(store.updates[0].first.availableVersionCode, 42);
        EXPECT_EQ(store.updates[0].second.type, AppUpdateType::Immediate);
        EXPECT_FALSE(store.updates[0].second.allowAssetPackDeletion);
    }
}

TEST_F(AppUpdateFixture, AFailedCheckChangesNothingAndBeginUpdateChecksAgain) {
    h.world().setService<AppUpdateService>(&store);
    AppUpdate* u = open();
    ASSERT_TRUE(u);
    // The availability says there is an update, so only the failed flag can be what keeps the text
    // and holds the update back.
    store.answer(false, UpdateAvailability::UpdateAvailable);
    h.frames(2);
    EXPECT_EQ(text("Status"), "STORE");
    EXPECT_TRUE(store.updates.empty());

    u->BeginUPdate();
    // One check came from opening the scene and one from the call above: the failure did not block
    // a second try.
    EXPECT_EQ(store.infoRequests, 2);
    store.answer(true, UpdateAvailability::UpdateNotAvailable);
    h.frames(1);
    EXPECT_EQ(text("Status"), "NO UPDATE");
    EXPECT_EQ(store.updates.size(), 1u);
}
