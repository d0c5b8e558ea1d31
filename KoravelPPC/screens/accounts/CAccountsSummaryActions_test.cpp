/*
 * Drives the home view's start-up notice, its two questions, Exit and Lock now through the
 * controller and message pump, and judges them by the recorded message boxes, the views created
 * and the stored data. The view speaks up when it is shown, so a test first puts its cause on disk
 * or in the loaded data, then scripts the answers, then shows the view. Files have to be in place
 * before the load, while changes to loaded data come after it. What was already asked or named is
 * remembered for the run, so a second showing is expected to stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/CKVFileAccess.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVRegistry.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/DateUtils.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "shell/KVBackStack.h"
#include "shell/KVLockCheck.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// Compared whole with the text of the box, so the spacing around the full stop and the question
// mark has to match the program's text exactly.
constexpr char16_t kScheduledQuestion[] =
    u"There are one or more Scheduled Transactions due.Would you like to view them now ?";
constexpr char16_t kImportQuestion[] =
    u"You have pending Items to import.Would you like to view them now ?";

// Cuts each UTF-16 unit down to one char, which keeps a path intact only while its characters are
// plain ASCII.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Pending imports: account files in the import folder, written there as a
// data folder of its own.
void PlaceAccountsInImportFolder() {
  CKVModel& model = CKVModel::GetInstance();
  // The import path is read from the settings, so they are opened before it is asked for.
  ASSERT_EQ(0, model.OpenSettings());
  // Opening a list on an empty folder writes the default accounts there. The list itself ends with
  // this function; the files stay for the model's load to find as pending imports.
  CKVAccountList folder;
  ASSERT_EQ(0, folder.Open(Narrow(model.GetSettings()->GetImportPath()).c_str()));
}

// Needs the model's data loaded, with at least one account, because the item carries the id of
// account 0.
void AddScheduledItemDueToday() {
  CKVAccountList* data = CKVModel::GetInstance().GetAccountList();
  ASSERT_NE(nullptr, data);
  CScheduledList* scheduled = nullptr;
  ASSERT_EQ(0, data->GetScheduledList(&scheduled));
  auto* item = new CScheduledItem();
  item->SetPayee("Rent");
  item->SetAmount(50000);
  item->SetNextDate(GetToday(kDayBoundaryStart));
  item->SetFrequency(5);
  item->SetRemainingCount(65535);
  item->SetAccountId(data->GetAccount(0)->GetId());
  ASSERT_EQ(0, scheduled->Add(item));
  // PromptScheduledDue asks only when IsAnyDue answers exactly 1, so the precondition is checked
  // here rather than showing up later as a missing question.
  ASSERT_EQ(1, scheduled->IsAnyDue());
}

// Returns the texts of the boxes recorded since the last ClearModalRecords, notices as well as
// questions, so a comparison with the whole vector also catches an unexpected box.
std::vector<std::u16string> QuestionsAsked() {
  std::vector<std::u16string> texts;
  for (const auto& record : pt::ModalRecords()) texts.push_back(record.text);
  return texts;
}

// Gives both questions a cause at the same time, so that the tests can tell which comes first and
// what the answer to one does to the other.
class StartUpQuestions : public ::testing::Test {
 protected:
  // The import files are placed before the load that reads them, and the scheduled item is added
  // after it, since it goes into the loaded list. LoadDataOnly shows no view, so neither question
  // has been used up when a test begins.
  void SetUp() override {
    host_.StandInFor({58, 70});
    PlaceAccountsInImportFolder();
    host_.LoadDataOnly();
    int pending = 0;
    ASSERT_NE(nullptr, CKVModel::GetInstance().GetImportAccountList());
    CKVModel::GetInstance().GetImportAccountList()->GetAccountCount(&pending);
    ASSERT_GT(pending, 0);
    AddScheduledItemDueToday();
  }
  KVViewTestHost host_;
};

// After Yes, PromptScheduledDue navigates away and returns 1, and the import question is not
// reached. Its once-per-run flag is therefore still clear when Back shows the home view again.
TEST_F(StartUpQuestions, YesToTheScheduledQuestionDefersTheImportQuestionToTheNextHomeView) {
  pt::ScriptModalAnswer(IDYES);
  host_.ShowHome();
  EXPECT_EQ(std::vector<ViewId>{kUpcomingTransactionsView}, StandIn::created);
  EXPECT_EQ(std::vector<std::u16string>{kScheduledQuestion}, QuestionsAsked());
  for (const auto& record : pt::ModalRecords()) {
    EXPECT_EQ(u"Koravel", record.caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), record.type & MB_TYPEMASK);
    EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), record.icon);
  }

  pt::ClearModalRecords();
  pt::ScriptModalAnswer(IDNO);
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  pt::PumpUntilIdle();
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_EQ(std::vector<std::u16string>{kImportQuestion}, QuestionsAsked());

  // Each question comes once per run.
  pt::ClearModalRecords();
  // A trip to another view and back gives the home view a third showing. No answer is scripted, as
  // no box should open.
  host_.StandInFor({3});
  host_.Command(kHomeAboutCommand);
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  pt::PumpUntilIdle();
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_TRUE(QuestionsAsked().empty());
}

// After No, PromptScheduledDue returns 0 and the import question follows in the same showing. The
// answers are used in the order scripted: No for the first box, Yes for the second, which opens
// view 70.
TEST_F(StartUpQuestions, NoToTheScheduledQuestionAsksTheImportQuestionAtOnce) {
  pt::ScriptModalAnswer(IDNO);
  pt::ScriptModalAnswer(IDYES);
  host_.ShowHome();
  EXPECT_EQ((std::vector<std::u16string>{kScheduledQuestion, kImportQuestion}), QuestionsAsked());
  EXPECT_EQ(std::vector<ViewId>{70}, StandIn::created);
}

// The settings opened and the default accounts written; the data folder.
void WriteDefaultData(CKVModel& model, std::string& folder) {
  ASSERT_EQ(0, model.OpenSettings());
  // Ends in a backslash so that callers can append a file name directly.
  folder = Narrow(model.GetSettings()->GetUserPath()) + "\\";
  CKVAccountList defaults;
  ASSERT_EQ(0, defaults.Open(folder.c_str()));
}

// A save marker that could not be read was kept aside: the home view says
// so once, before the questions.
TEST(StartUpNotice, NamesASaveMarkerKeptAside) {
  KVViewTestHost host;
  CKVModel& model = CKVModel::GetInstance();
  std::string folder;
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData(model, folder));
  // Three bytes that cannot be read as a marker, written before the load because it is the load
  // that sets the marker aside.
  ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(folder + "DataSave.pending", {'K', 'V', 'S'}));
  host.LoadDataOnly();
  pt::ScriptModalAnswer(IDOK);
  host.ShowHome();
  ASSERT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(u"The note of a save that was cut short could not be read. Your data are shown as the last whole "
            u"save left them; the note is kept as DataSave.damaged in the data folder.",
            pt::ModalRecords().front().text);
  // The five default accounts are still there: a damaged marker costs no data.
  EXPECT_EQ(5, model.GetAccountList()->GetCount(false));
  pt::ClearModalRecords();
  // ReportUnreadableAccounts forgets the set-aside marker before it shows the box, so this second
  // showing has nothing to tell.
  host.ShowHome();
  EXPECT_TRUE(pt::ModalRecords().empty());
}

// A file of random bytes among the account files, a damaged list file and
// one in the import folder are named before the questions, once a run.
TEST(StartUpNotice, NamesTheUnreadableFilesOnce) {
  KVViewTestHost host;
  CKVModel& model = CKVModel::GetInstance();
  std::string folder;
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData(model, folder));
  ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(folder + "Broken.kvd", std::vector<unsigned char>(300, 0x5A)));
  // Replaces the list file with three bytes, so a damaged list and a damaged account file are met
  // in the same load.
  ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(folder + "ClassList.lst", {5, 0, 1}));
  std::string imports = Narrow(model.GetSettings()->GetImportPath());
  // The path may come with or without its closing backslash; the expected text below needs exactly
  // one before the file name.
  if (imports.back() != '\\') imports += '\\';
  ASSERT_TRUE(CKVFileAccess::Get().CreateFolder(imports));
  ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(imports + "Desk.kvd", {1, 2, 3}));
  host.LoadDataOnly();
  pt::ScriptModalAnswer(IDOK);
  host.ShowHome();
  ASSERT_EQ(1u, pt::ModalRecords().size());
  const auto notice = pt::ModalRecords().front();
  // Files of the data folder appear by bare name and come first; the import folder's file follows
  // with its full path.
  EXPECT_EQ(u"These files could not be read:\nClassList.lst\nBroken.kvd\n" + platform::Ansi1252ToUtf16(imports) +
                u"Desk.kvd\n\nWhat could not be read is not shown, and the files are left as they are.",
            notice.text);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), notice.icon);
  EXPECT_EQ(5, model.GetAccountList()->GetCount(false));

  pt::ClearModalRecords();
  host.StandInFor({3});
  host.Command(kHomeAboutCommand);
  PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
  pt::PumpUntilIdle();
  EXPECT_TRUE(pt::ModalRecords().empty());

  // The next run names them again.
  pt::ScriptModalAnswer(IDOK);
  // A new run starts with no names remembered, and the files were left on disk unchanged, so the
  // same list counts as new again.
  host.Restart();
  ASSERT_EQ(1u, pt::ModalRecords().size());
  EXPECT_EQ(notice.text, pt::ModalRecords().front().text);
}

// Records the broadcasts every top-level window hears.
struct BroadcastListener {
  static inline std::vector<UINT> heard;
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Identifiers from RegisterWindowMessageW begin at 0xC000, so this keeps registered messages
    // and drops the ordinary window traffic.
    if (message >= 0xC000) heard.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  BroadcastListener() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Proc;
    windowClass.lpszClassName = u"BroadcastListener";
    RegisterClassW(&windowClass);
    // Created without a parent, since a message posted to HWND_BROADCAST reaches top-level windows
    // only. The struct has no destructor; the test destroys the window itself.
    window = CreateWindowExW(0, u"BroadcastListener", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                             nullptr, nullptr);
    // The vector is static and outlives a listener, so it starts empty for each new one.
    heard.clear();
  }
  HWND window = nullptr;
};

DWORD ReminderStatus() {
  std::u16string key = std::u16string(settings::kRootKeyPath) + u"\\" + settings::kReminderKeyName;
  // 99 is the fallback for an absent value, so a status that was not written cannot pass for the
  // expected 1.
  return CKVRegistry::ReadDWord(HKEY_CURRENT_USER, key, u"Reminder Status", 99);
}

// Follows a whole successful Exit: save, deadline and reminder status, Back, broadcast, quit
// message.
TEST(HomeExit, WritesTheFilesResumesTheReminderAndEndsTheProgram) {
  KVViewTestHost host;
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  BroadcastListener listener;
  CKVAccountList* data = CKVModel::GetInstance().GetAccountList();
  // Changed in memory only, so finding 4321 in the files afterwards proves that Exit saved them.
  data->GetAccount(1)->SetOpeningBalance(4321);
  PalmDateTime before = GetToday(0);

  host.Command(kHomeExitCommand);

  UINT startReminder = RegisterWindowMessageW(kStartReminderName);
  EXPECT_NE(BroadcastListener::heard.end(),
            std::find(BroadcastListener::heard.begin(), BroadcastListener::heard.end(), startReminder));
  EXPECT_EQ(1u, ReminderStatus());
  EXPECT_GE(CKVModel::GetInstance().GetSettings()->GetLockSecurityTime(), before);
  EXPECT_EQ(nullptr, host.View<CAccountsSummaryView>());  // the Back deleted the home view
  EXPECT_EQ(kNoView, host.CurrentView());
  MSG quit{};
  // Exit's quit message must still be queued after the pump; PM_REMOVE also takes it out, so it
  // does not linger.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  // A second list reads the folder afresh, independent of the model's copy in memory.
  CKVAccountList written;
  ASSERT_EQ(0, written.Open(KVViewTestHost::DataFolder().c_str()));
  ASSERT_NE(nullptr, written.GetAccount(1));
  EXPECT_EQ(4321, written.GetAccount(1)->GetOpeningBalance());
  DestroyWindow(listener.window);
}

// Back is posted by Exit and handled after the command has returned, so a view it re-creates looks
// for the data later than Exit's own code runs.
TEST(HomeExit, AViewTheBackReCreatesStillFindsTheData) {
  KVViewTestHost host;
  host.StandInFor({kEditPayeesView});
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  // The payee list's Done returns to the home view through the table,
  // leaving its entry on the back stack.
  BackStackEntry entry{kEditPayeesView, kHomeEditPayeesCommand,
                       KVBackStack::AllocateBlock(KVViewTable::StateBlockSize(kEditPayeesView))};
  // With this entry on the stack, Exit's Back has a view to return to instead of ending with none.
  ASSERT_EQ(0, CKVMainController::GetInstance().PushView(&entry));

  host.Command(kHomeExitCommand);

  EXPECT_EQ(std::vector<ViewId>{kEditPayeesView}, StandIn::created);
  EXPECT_EQ(5, StandIn::accountsSeen);
  EXPECT_NE(nullptr, CKVModel::GetInstance().GetAccountList());  // freed by the exit sequence
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// An Exit that cannot save names the cause its failing file call carried:
// a save marker that can be neither read nor kept aside, a folder that
// cannot be written; a full storage or another fault, the usual text.
TEST(HomeExit, AnExitThatCannotSaveNamesTheCause) {
  KVViewTestHost host;
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  const std::string marker = KVViewTestHost::DataFolder() + "\\DataSave.pending";
  const std::u16string usual =
      u"Your data could not be saved. Koravel stays open with your changes; make room on the storage card or "
      u"device, then try again.";
  // The error alone does not decide the text: EIO occurs twice, told as the marker's fault when a
  // damaged marker is present and with the usual text when it is not.
  struct Case {
    bool damagedMarker;
    int error;
    std::u16string told;
  };
  const Case cases[] = {
      {true, EIO,
       u"Your data could not be saved: the note of an earlier save that was cut short could not be read "
       u"or kept aside. Koravel stays open with your changes."},
      {false, EACCES,
       u"Your data could not be saved: Koravel's data folder cannot be written (it is read-only). Koravel stays "
       u"open with your changes."},
      {false, ENOSPC, usual},
      {false, EIO, usual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    if (c.damagedMarker) {
      // Written while file access still works, before the failing one takes over.
      ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(marker, {'K', 'V'}));
    }
    pt::ClearModalRecords();
    {
      // Lives only in this block, so normal file access is back for the removal of the marker and
      // for the next case.
      KVTestFileAccess failing;
      failing.CrashAfterSteps(0);
      failing.FailWithError(c.error);
      pt::ScriptModalAnswer(IDOK);
      host.Command(kHomeExitCommand);
    }
    ASSERT_EQ(1u, pt::ModalRecords().size());
    EXPECT_EQ(c.told, pt::ModalRecords().front().text);
    // A failed save returns before Back and the quit message, which is also what lets the next
    // case use the same host.
    EXPECT_NE(nullptr, host.View<CAccountsSummaryView>()) << "the program stays";
    // A marker left behind would carry over into the next case, which expects a different text.
    CKVFileAccess::Get().Remove(marker);
  }
}

TEST(HomeLockNow, ThePadlockLocksAtOnceAndStoresTheNextDeadline) {
  KVViewTestHost host;
  host.Start();
  ASSERT_NE(nullptr, host.View<CAccountsSummaryView>());
  CKVModel& model = CKVModel::GetInstance();
  // LockNow only informs the user when no password is set, so one is needed to get as far as the
  // lock.
  ASSERT_EQ(0, model.ChangePassword("tiger42", nullptr));
  ASSERT_EQ(CKVModel::kPasswordSet, model.GetPasswordState());
  model.GetSettings()->SetLockTime(4);  // five minutes
  // Cleared so that the deadline read at the end can only be one stored by this lock.
  model.GetSettings()->SetLockSecurityTime(0);
  PalmDateTime before = GetToday(0);
  // The unlock dialog (a security screen, tested with them) stands in as
  // the lock check's prompt: verified at once.
  static HWND promptedOver = nullptr;
  // The prompt is a lambda without captures, so it reports through a static; the reset covers a
  // repeated run of the test, when the initialiser no longer runs.
  promptedOver = nullptr;
  KVLockCheck::SetUnlockPrompt([](HINSTANCE, HWND owner) {
    promptedOver = owner;
    return 0;
  });
  host.TapButton(5);
  // Taken out before the checks, so that the prompt does not stay in place for later tests.
  KVLockCheck::SetUnlockPrompt(nullptr);
  EXPECT_EQ(host.Window(), promptedOver);
  PalmDateTime deadline = model.GetSettings()->GetLockSecurityTime();
  // The lock happens somewhere between the two clock readings, so the deadline is bounded on both
  // sides by five minutes, 300 seconds. With a start at 1000 and a lock at 1001, the deadline 1301
  // lies between 1300 and the present time plus 300.
  EXPECT_GE(deadline, before + 300);
  EXPECT_LE(deadline, GetToday(0) + 300);
  EXPECT_EQ(kAccountsSummaryView, host.CurrentView());
}

}  // namespace
