/*
 * Checks that a named mutex or event acts as one object across handles, processes and device
 * roots. Some tests stay inside this process; others start SyncChild with a verb and object names
 * on its command line and judge it by its exit code. Parent and child usually meet through
 * manual-reset events: the child sets a ready event, the parent checks the state, then sets a quit
 * event. The parent creates these before starting the child and keeps them open meanwhile. A name
 * lives only as long as some handle to it, so the places where handles are closed are part of what
 * is tested.
 */
#include "NamedObjectStore.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"

namespace {

// Milliseconds. It only bounds a hang: nearly every wait given this limit is expected to end much
// sooner.
constexpr DWORD kLongWait = 60000;
constexpr char16_t kChild[] = u"\\Program Files\\Test\\SyncChild.exe";

// Writes until the file system holding `path` is full.
void FillUp(const std::string& path) {
  std::ofstream filler(path, std::ios::binary);
  const std::string block(4096, 'x');
  // The flush after every block makes a full disk show up in this loop instead of leaving data in
  // the stream's buffer. On the 64k mount at most sixteen blocks of 4096 bytes fit.
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
}

// Runs in a forked child on a tiny private tmpfs as the device root: a name
// made on a full file system fails with ERROR_DISK_FULL instead of faulting
// at the first write to its mapping. Exit 77: no mount allowed here.
[[noreturn]] void NamesOnAFullFileSystem(const std::string& folder) {
  // The mount namespace is made private, recursively from "/", before the tmpfs is mounted;
  // otherwise the mount could propagate to the rest of the system. Both calls need privileges that
  // a build machine may not grant.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    _exit(77);
  platform::test::SetDeviceRoot(folder);
  const std::string filler = folder + "/filler";
  FillUp(filler);
  // Nothing has been created under this root yet, so there is no room even for the files that all
  // names share. The exit codes 1 to 3 tell the parent which step failed.
  if (CreateEventW(nullptr, TRUE, FALSE, u"NoHubYet") != nullptr || GetLastError() != ERROR_DISK_FULL) _exit(1);
  std::filesystem::remove(filler);
  // With space free again this creation sets up the shared files. The handle stays open, so the
  // next failure concerns only the new object's own file.
  if (CreateEventW(nullptr, TRUE, FALSE, u"Room") == nullptr) _exit(2);
  FillUp(filler);
  if (CreateMutexW(nullptr, FALSE, u"NoRoomLeft") != nullptr || GetLastError() != ERROR_DISK_FULL) _exit(3);
  // _exit skips the exit handlers and static destructors that the fork copied from the test
  // process.
  _exit(0);
}

// Lists one level only. The set makes two listings comparable, as directory order is not fixed.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// GoogleTest builds a new fixture for every test, so root_ gives each one its own device root and
// no names carry over from one test to the next.
class NamedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::test::LinkProgram(root_.path(), "Program Files/Test", "SyncChild", "kernel_Sync_child"))
        << "build kernel_Sync_child first";
  }

  // Takes the string by value because CreateProcessW wants a writable buffer. The program comes
  // from kChild, so the text begins with the verb. The caller owns the returned process handle and
  // passes it to Finish; null means the start failed.
  HANDLE Start(std::u16string commandLine) {
    PROCESS_INFORMATION information{};
    if (!CreateProcessW(kChild, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                        &information))
      return nullptr;
    CloseHandle(information.hThread);
    return information.hProcess;
  }

  DWORD Finish(HANDLE process) {
    EXPECT_EQ(WaitForSingleObject(process, kLongWait), WAIT_OBJECT_0);
    // A value no test expects, so an exit code that was never filled in cannot pass for success.
    DWORD code = 0xDEAD;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
  }

  // True when creating the mutex finds it existing; the probe handle is closed again.
  bool MutexExists(const char16_t* name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    EXPECT_NE(mutex, nullptr);
    // Read before CloseHandle, which may change the last error. Creation succeeds either way; only
    // this code tells a new mutex from an existing one.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseHandle(mutex);
    return existed;
  }

  HANDLE ManualEvent(const char16_t* name) { return CreateEventW(nullptr, TRUE, FALSE, name); }

  platform::test::ScopedDeviceRoot root_;
};

TEST_F(NamedObjectTest, OpeningANameGivesTheSameObject) {
  // Manual-reset and not signalled; the second call below asks for the opposite of both.
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"Shared-{185F1A81-B59B}");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateEventW(nullptr, FALSE, TRUE, u"Shared-{185F1A81-B59B}");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The second call's type and state were ignored: still manual, not signalled.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  SetEvent(first);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  // The repeated wait matters: an auto-reset event would have been cleared by the wait before it
  // and would time out here.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  CloseHandle(first);
  CloseHandle(second);
  // Once every handle is closed the name is gone and starts afresh.
  HANDLE third = CreateEventW(nullptr, FALSE, FALSE, u"Shared-{185F1A81-B59B}");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // The old event was still set when its last handle closed, so a timeout shows that none of its
  // state was carried over.
  EXPECT_EQ(WaitForSingleObject(third, 0), WAIT_TIMEOUT);
  CloseHandle(third);
}

TEST_F(NamedObjectTest, NamesAreCaseSensitiveAndShareOneNamespace) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Koravel-{3F6B5C10}");
  EXPECT_FALSE(MutexExists(u"koravel-{3f6b5c10}"));
  EXPECT_TRUE(MutexExists(u"Koravel-{3F6B5C10}"));
  // Clears the ERROR_ALREADY_EXISTS left by the probe, so that the code checked below comes from
  // CreateEventW.
  SetLastError(0);
  // Mutexes and events share their names: while the mutex is open, an event of the same name is
  // refused rather than created beside it.
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"Koravel-{3F6B5C10}"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mutex);
}

TEST_F(NamedObjectTest, NamesNeverBecomePaths) {
  const auto before = Entries(root_.path());
  std::vector<HANDLE> handles;
  for (const char16_t* name : {u"..\\..\\escape", u"../../escape", u"/tmp/x", u"a:b*c?\"<>|", u"\\Windows\\x"}) {
    // The handles stay open until the listings are done, because an object's file is only sure to
    // be there while its name is in use.
    handles.push_back(CreateEventW(nullptr, TRUE, FALSE, name));
    ASSERT_NE(handles.back(), nullptr);
  }
  auto after = Entries(root_.path());
  // The run folder is the one entry that creating names may add to the root.
  after.erase("run");
  EXPECT_EQ(after, before);
  // rfind with position 0 can match only at the start, so this tests for the prefix.
  for (const auto& name : Entries(root_.path() + "/run")) EXPECT_EQ(name.rfind("kobj-", 0), 0u) << name;
  for (HANDLE handle : handles) CloseHandle(handle);
  // One character over the limit: MAX_PATH is 260, so 261 characters must be refused.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, std::u16string(MAX_PATH + 1, u'x').c_str()), nullptr);
}

TEST_F(NamedObjectTest, EachDeviceRootHasItsOwnNames) {
  // This handle stays open throughout, so the two probes below differ only in the device root in
  // force when they look.
  HANDLE mine = CreateMutexW(nullptr, TRUE, u"PerRoot");
  {
    platform::test::ScopedDeviceRoot other;
    EXPECT_FALSE(MutexExists(u"PerRoot"));
  }
  EXPECT_TRUE(MutexExists(u"PerRoot"));
  ReleaseMutex(mine);
  CloseHandle(mine);
}

TEST_F(NamedObjectTest, RootRemovedAndMadeAgainStartsOver) {
  const std::string again = root_.path() + "/again";
  platform::test::SetDeviceRoot(again);
  HANDLE before = CreateEventW(nullptr, TRUE, TRUE, u"Again");
  ASSERT_NE(before, nullptr);
  CloseHandle(before);
  // This process has already used a store for this path. Deleting the tree takes its files away,
  // and the next creation under the same path must notice that and not go on with the deleted
  // ones.
  std::filesystem::remove_all(again);
  platform::test::SetDeviceRoot(again);
  HANDLE after = CreateEventW(nullptr, TRUE, FALSE, u"Again");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(after);
  // Puts the fixture's own root back before the test ends.
  platform::test::SetDeviceRoot(root_.path());
}

TEST_F(NamedObjectTest, FullFileSystemRefusesNewNamesWithoutFaulting) {
  const std::string folder = root_.path() + "/small";
  std::filesystem::create_directory(folder);
  // The mount and the full disk are confined to a forked child, which also lets a fault there be
  // seen as a signal instead of ending the whole test run.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) NamesOnAFullFileSystem(folder);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tested first, because an exit status means something only after a normal exit. Touching a
  // mapped page that the file system cannot back raises SIGBUS.
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a private tmpfs cannot be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed step";
}

TEST_F(NamedObjectTest, MutexExistsWhileAnotherProcessHoldsIt) {
  HANDLE ready = ManualEvent(u"test-ready");
  HANDLE quit = ManualEvent(u"test-quit");
  HANDLE child = Start(u"hold-mutex Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE} test-ready test-quit");
  ASSERT_NE(child, nullptr);
  // From here on the child is known to own the mutex, so the checks below do not race with its
  // start.
  ASSERT_EQ(WaitForSingleObject(ready, kLongWait), WAIT_OBJECT_0);
  EXPECT_TRUE(MutexExists(u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}"));
  // Held by the child: this process cannot take it.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}");
  // Asking for initial ownership has no effect on a mutex that already exists, so the child is
  // still the owner.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  SetEvent(quit);
  // The child's release wakes this wait.
  EXPECT_EQ(WaitForSingleObject(mutex, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(Finish(child), 0u);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
  // The probe exits with 0 when the name was free and 1 when it existed. Both holders have let go
  // by now, so 0 is due.
  EXPECT_EQ(Finish(Start(u"probe-mutex Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}")), 0u);
  CloseHandle(ready);
  CloseHandle(quit);
}

TEST_F(NamedObjectTest, OpenMutexFindsOnlyAMutexSomeProcessHolds) {
  constexpr char16_t kName[] = u"Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}";
  SetLastError(0);
  // Opening, unlike creating, must leave no object behind when the name is unknown.
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, kName), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The child exits with 6 when it finds no such mutex and with 0 when it opens one, as the second
  // run below shows.
  EXPECT_EQ(Finish(Start(u"open-mutex Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}")), 6u);
  // Neither look made the name.
  EXPECT_FALSE(MutexExists(kName));

  HANDLE ready = ManualEvent(u"open-ready");
  HANDLE quit = ManualEvent(u"open-quit");
  HANDLE child = Start(u"hold-mutex Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE} open-ready open-quit");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(WaitForSingleObject(ready, kLongWait), WAIT_OBJECT_0);
  HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, kName);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_TIMEOUT);  // the child owns it
  EXPECT_EQ(Finish(Start(u"open-mutex Koravel-{3F6B5C10-A270-4277-ADD1-C68C3423ABFE}")), 0u);
  SetEvent(quit);
  EXPECT_EQ(WaitForSingleObject(opened, kLongWait), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(opened));
  EXPECT_EQ(Finish(child), 0u);
  CloseHandle(opened);
  // The child has ended and the last handle here is closed, so the name is gone again.
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, kName), nullptr);

  HANDLE event = ManualEvent(u"NotAMutex");
  // A name taken by an event gives a different error from an unknown name, and an empty name is
  // rejected as a bad argument.
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"NotAMutex"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u""), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(event);
  CloseHandle(ready);
  CloseHandle(quit);
}

TEST_F(NamedObjectTest, MutexOfAKilledProcessDoesNotStayExisting) {
  HANDLE ready = ManualEvent(u"kill-ready");
  HANDLE quit = ManualEvent(u"kill-quit");
  HANDLE child = Start(u"hold-mutex KilledOwner kill-ready kill-quit");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(WaitForSingleObject(ready, kLongWait), WAIT_OBJECT_0);
  EXPECT_EQ(Finish(Start(u"probe-mutex KilledOwner")), 1u);
  ASSERT_TRUE(TerminateProcess(child, 9));  // SIGKILL: no chance to clean up
  // The code is the one given to TerminateProcess. Finish also waits for the process to end, so
  // its file locks are gone before the name is probed.
  EXPECT_EQ(Finish(child), 9u);
  EXPECT_FALSE(MutexExists(u"KilledOwner"));
  EXPECT_EQ(Finish(Start(u"probe-mutex KilledOwner")), 0u);
  CloseHandle(ready);
  CloseHandle(quit);
}

TEST_F(NamedObjectTest, WaiterOfAKilledOwnerGetsTheMutexAbandoned) {
  HANDLE ready = ManualEvent(u"abandon-ready");
  HANDLE quit = ManualEvent(u"abandon-quit");
  HANDLE child = Start(u"hold-mutex Abandoned abandon-ready abandon-quit");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(WaitForSingleObject(ready, kLongWait), WAIT_OBJECT_0);
  // This handle keeps the name alive past the owner's death, unlike in the test above, so the
  // mutex is handed on instead of vanishing.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Abandoned");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(TerminateProcess(child, 1));
  EXPECT_EQ(WaitForSingleObject(mutex, kLongWait), WAIT_ABANDONED_0);
  // An abandoned wait still grants ownership, so the release must succeed.
  EXPECT_TRUE(ReleaseMutex(mutex));
  Finish(child);
  CloseHandle(mutex);
  CloseHandle(ready);
  CloseHandle(quit);
}

TEST_F(NamedObjectTest, AutoResetEventSetHereWakesOneWaitingProcess) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, u"KVSyncEvent-{185F1A81}");
  // One ready event per child, so that the parent knows both have reported before it sets the
  // event.
  HANDLE ready[2] = {ManualEvent(u"auto-ready-0"), ManualEvent(u"auto-ready-1")};
  HANDLE children[2] = {Start(u"wait-event KVSyncEvent-{185F1A81} 0 auto-ready-0 60000"),
                        Start(u"wait-event KVSyncEvent-{185F1A81} 0 auto-ready-1 60000")};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(children[i], nullptr);
    ASSERT_EQ(WaitForSingleObject(ready[i], kLongWait), WAIT_OBJECT_0);
  }
  EXPECT_TRUE(SetEvent(event));
  const DWORD first = WaitForMultipleObjects(2, children, FALSE, kLongWait);
  // Stops here on a timeout or failure, whose codes would be out of range as an index into
  // children.
  ASSERT_LT(first, WAIT_OBJECT_0 + 2);
  // The indexes are 0 and 1, so if child 1 ended first, the other is 1 - 1 = 0.
  const DWORD other = 1 - first;
  // The second child must still be waiting: one SetEvent on an auto-reset event lets a single
  // waiter through.
  EXPECT_EQ(WaitForSingleObject(children[other], 300), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the wake consumed it
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(Finish(children[first]), 0u);
  EXPECT_EQ(Finish(children[other]), 0u);
  for (HANDLE handle : ready) CloseHandle(handle);
  CloseHandle(event);
}

TEST_F(NamedObjectTest, ManualResetEventReleasesEveryProcessAndStaysSet) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Manual");
  HANDLE ready[2] = {ManualEvent(u"manual-ready-0"), ManualEvent(u"manual-ready-1")};
  HANDLE children[2] = {Start(u"wait-event Manual 1 manual-ready-0 60000"),
                        Start(u"wait-event Manual 1 manual-ready-1 60000")};
  for (HANDLE handle : ready) ASSERT_EQ(WaitForSingleObject(handle, kLongWait), WAIT_OBJECT_0);
  // Set once for both children. No wait resets a manual-reset event, so it is still signalled for
  // the check after they finish.
  SetEvent(event);
  EXPECT_EQ(Finish(children[0]), 0u);
  EXPECT_EQ(Finish(children[1]), 0u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  for (HANDLE handle : ready) CloseHandle(handle);
  CloseHandle(event);
}

TEST_F(NamedObjectTest, WaitInAnotherProcessTimesOut) {
  HANDLE ready = ManualEvent(u"timeout-ready");
  // Nobody sets this event, so the child's wait of 200 ms runs out and it reports that with exit
  // code 1.
  EXPECT_EQ(Finish(Start(u"wait-event NeverSet 0 timeout-ready 200")), 1u);
  CloseHandle(ready);
}

TEST_F(NamedObjectTest, EventSetByAnotherProcessWakesAMixedWait) {
  HANDLE local = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE named = CreateEventW(nullptr, FALSE, FALSE, u"SetElsewhere");
  HANDLE child = Start(u"set-event SetElsewhere");
  HANDLE handles[2] = {local, named};
  // The unnamed event is never set, so the result must be index 1. It does not matter whether the
  // child sets the event before or after this wait begins, because an auto-reset event stays
  // signalled until a wait takes it.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, kLongWait), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(Finish(child), 0u);  // it found the event this process made
  EXPECT_EQ(WaitForSingleObject(named, 0), WAIT_TIMEOUT);
  CloseHandle(local);
  CloseHandle(named);
}

}  // namespace
