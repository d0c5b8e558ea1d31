// The sync handlers against a loaded model, with the hook library's event.
#include "shell/KVSyncHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "resources/ProgramResources.h"
#include "shell/KVMessages.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

namespace pt = platform::headless;

// The file whose bytes the tests compare around a sync start, to see whether a save reached the
// disk.
const std::string kChecking = "\\My Documents\\Quillon\\Koravel\\Checking.kvd";

// Installs its own model as the instance the handlers fetch through CKVModel::GetInstance. The
// handlers' event and running flag are globals that outlive a test, so TearDown has to bring them
// back to rest.
class SyncHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    KVMessages::Register();
    previous_ = CKVModel::Install(&model_);
    ASSERT_EQ(0, model_.OpenSettings());
    model_.SetStarted();
    ASSERT_EQ(0, model_.Init());
    // The hook library's side of the event.
    event_ = CreateEventW(nullptr, FALSE, FALSE, kSyncEventName);
    // The handler's CreateEventW opens this same named object, so holding a handle here keeps the
    // signal after the handler closes its own.
    ASSERT_NE(nullptr, event_);
    ASSERT_FALSE(KVSyncHandler::IsSyncRunning());
  }
  void TearDown() override {
    // Ends a sync the test left running, while model_ is still installed; that can mark a reload,
    // which the next line takes back.
    KVSyncHandler::OnSyncEnd();
    model_.SetReloadPending(0);
    KVSyncHandler::CloseSyncEvent();
    CloseHandle(event_);
    CKVModel::Install(previous_);
  }
  // The event resets itself, so a true answer also consumes the signal.
  bool EventSet() { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }
  CKVAccount* Checking() { return model_.GetAccountList()->GetAccount(1); }

  // Declared before the model, so the device root is made first and outlives it.
  platform::test::ScopedDeviceRoot root_;
  CKVModel model_;
  CKVModel* previous_ = nullptr;
  HANDLE event_ = nullptr;
};

TEST_F(SyncHandlerTest, StartSavesThenSetsTheEventAndEndMarksAReload) {
  Checking()->SetOpeningBalance(9900);
  // Read after the change in memory but before the start, so a difference later comes from the
  // start's save.
  const ByteVector before = ReadDeviceFile(kChecking);
  KVSyncHandler::HandleSyncMessage(KVMessages::Get().syncStart);
  EXPECT_TRUE(EventSet());
  EXPECT_NE(before, ReadDeviceFile(kChecking));
  EXPECT_FALSE(model_.IsReloadPending());
  KVSyncHandler::HandleSyncMessage(KVMessages::Get().syncEnd);
  EXPECT_TRUE(model_.IsReloadPending());
}

// With a reload pending, the model's save is expected to report success without writing, so the
// start still signals.
TEST_F(SyncHandlerTest, StartWhileAReloadIsPendingAnswersWithoutSaving) {
  KVSyncHandler::OnSyncStart();
  KVSyncHandler::OnSyncEnd();
  // Consumes the first start's signal; otherwise the check after the second start would pass on
  // the old one.
  ASSERT_TRUE(EventSet());
  Checking()->SetOpeningBalance(9900);
  const ByteVector synced = ReadDeviceFile(kChecking);
  KVSyncHandler::OnSyncStart();
  EXPECT_TRUE(EventSet());
  EXPECT_EQ(synced, ReadDeviceFile(kChecking));
}

TEST_F(SyncHandlerTest, AnEndWithoutAServedStartIsIgnored) {
  // The running flag is false here, so the handler returns before it reaches the model.
  KVSyncHandler::OnSyncEnd();
  EXPECT_FALSE(model_.IsReloadPending());
}

// The message names the cause the failing file call carried.
TEST_F(SyncHandlerTest, AFailedSaveIsToldLeavesTheSyncUnansweredAndKeepsTheData) {
  koravel::RegisterProgramResources();  // the shell's texts
  struct Case {
    int error;
    std::u16string told;
  };
  const Case cases[] = {
      {ENOSPC, u"Your data could not be saved, so they cannot be synchronized now. Koravel stays open with your "
               u"changes; make room on the storage card or device, then synchronize again."},
      {EACCES, u"Your data could not be saved: Koravel's data folder cannot be written (it is read-only). Koravel "
               u"stays open with your changes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Checking()->SetOpeningBalance(9900);
    pt::ClearModalRecords();
    {
      // The failing access lives in this block alone, because the save at the end of the round has
      // to succeed.
      KVTestFileAccess access;
      access.CrashAfterSteps(0);
      access.FailWithError(c.error);
      // Scripted ahead of the call, since OnSyncStart shows its message and gets the answer before
      // it returns.
      pt::ScriptModalAnswer(IDOK);
      KVSyncHandler::OnSyncStart();
    }
    ASSERT_EQ(1u, pt::ModalRecords().size());
    EXPECT_EQ(c.told, pt::ModalRecords().front().text);
    EXPECT_FALSE(EventSet());
    EXPECT_FALSE(KVSyncHandler::IsSyncRunning());
    KVSyncHandler::OnSyncEnd();
    EXPECT_FALSE(model_.IsReloadPending()) << "the changes in memory are not dropped";
    EXPECT_EQ(0, model_.SaveData());
  }
}

}  // namespace
