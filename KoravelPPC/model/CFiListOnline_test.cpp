// The FI list brought up to date from the local FI-directory server, as
// the screens run the update.
#include <gtest/gtest.h>

#include <string>

#include "CFiList.h"
#include "testing/KVOnlineTestSupport.h"

namespace {

// The records are deliberately not in name order, so the expected result also proves the sorting.
const char kListAnswer[] =
    "<KVFI><UPDTRS1>"
    "<ADDREC><UID>12<NAME>First Bank</ADDREC>"
    "<ADDREC><UID>13<NAME>Third Bank</ADDREC>"
    "<ADDREC><UID>9<NAME>Closing Bank</ADDREC>"
    "<CHNO>40</UPDTRS1></KVFI>";

// The list lives through a whole test, so the change number kept by one update is what the next
// one sends.
class FiListOnline : public OnlineTest {
 protected:
  // The list is both the source of the change number and the handler that receives the changes, so
  // they land in it while the request runs. The client is local, so its error code is copied out
  // before it goes away.
  bool Update() {
    list.SetProgress(&progress);
    CFidbClient client;
    const bool updated = client.UpdateFiList(list.GetChangeNumber(), list);
    error = client.Error();
    return updated;
  }

  std::string Names() const {
    std::string names;
    for (int i = 0; CFiItem* item = list.GetFiAt(i); ++i)
      names += std::to_string(item->GetUid()) + " " + item->GetName() + "; ";
    return names;
  }

  CFiList list;
  int error = 0;
};

TEST_F(FiListOnline, UpdatesApplyEveryChangeSinceTheStoredNumber) {
  fidb.SetListAnswer(kListAnswer);
  ASSERT_TRUE(Update()) << error;
  EXPECT_EQ(Names(), "9 Closing Bank; 12 First Bank; 13 Third Bank; ");
  EXPECT_EQ(list.GetChangeNumber(), 40u);
  EXPECT_GT(progress.steps, 0);

  // The second answer renames uid 12, with an escaped ampersand that must arrive decoded. It also
  // removes uid 9, and uid 99, which the list does not hold; that must not fail the update.
  fidb.SetListAnswer(
      "<KVFI><UPDTRS1><MODREC><UID>12<NAME>A First &amp; Best Bank</MODREC>"
      "<DELREC><UID>9</DELREC><DELREC><UID>99</DELREC><CHNO>41</UPDTRS1></KVFI>");
  ASSERT_TRUE(Update()) << error;
  // Index 1 is the second request, and it must carry the 40 stored by the first update.
  EXPECT_EQ(fidb.Http().Requests().at(1).body, "<KVFI><UPDTRQ1><CHNO>40</UPDTRQ1></KVFI>");
  EXPECT_EQ(Names(), "12 A First & Best Bank; 13 Third Bank; ");
  EXPECT_EQ(list.FindByName("First Bank"), nullptr);
  EXPECT_EQ(list.GetChangeNumber(), 41u);

  const char path[] = "\\My Documents\\FiList.lst";
  ASSERT_EQ(list.LoadSave(path, CKVItemList::kModeSave), 0);
  CFiList loaded;
  ASSERT_EQ(loaded.LoadSave(path, CKVItemList::kModeLoad), 0);
  // Passing true would count deleted entries too, so 2 shows that the replaced and removed ones
  // were not written.
  EXPECT_EQ(loaded.GetCount(true), 2);
  EXPECT_EQ(loaded.GetChangeNumber(), 41u);
  EXPECT_STREQ(loaded.FindById(12)->GetName(), "A First & Best Bank");
}

// A failed update keeps the changes already applied but not the new number,
// so the next update asks for them again.
TEST_F(FiListOnline, FailuresKeepTheOldChangeNumber) {
  fidb.SetListAnswer(kListAnswer);
  ASSERT_TRUE(Update());
  // This answer has no change number, so the update fails with 53 although its one record was
  // already applied.
  fidb.SetListAnswer("<KVFI><UPDTRS1><ADDREC><UID>14<NAME>Fourth</ADDREC></UPDTRS1></KVFI>");
  EXPECT_FALSE(Update());
  EXPECT_EQ(error, 53);
  EXPECT_NE(list.FindById(14), nullptr);
  EXPECT_EQ(list.GetChangeNumber(), 40u);

  fidb.SetRawBody(std::string(kListAnswer) + std::string(128, 'A'));
  EXPECT_FALSE(Update());
  EXPECT_TRUE(error == 1034 || error == 1035) << error;
  EXPECT_EQ(list.GetChangeNumber(), 40u);
}

TEST_F(FiListOnline, CancelThroughTheSinkStopsTheUpdate) {
  fidb.SetListAnswer(kListAnswer);
  // Cancelling at step 0xFFFF ends with 1223 and at step 0 with 52. In both cases the list stays
  // empty even when deleted entries are counted, so no record had been applied.
  const struct {
    uint16_t step;
    int error;
  } phases[] = {{0xFFFF, 1223}, {0, 52}};
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.error);
    progress.cancelOn = phase.step;
    EXPECT_FALSE(Update());
    EXPECT_EQ(error, phase.error);
    EXPECT_TRUE(list.WasCancelled());
    EXPECT_EQ(list.GetCount(true), 0);
    EXPECT_EQ(list.GetChangeNumber(), 0u);
  }
  // Runs on the same list, whose cancelled state is still set from the last phase.
  ASSERT_TRUE(Update()) << "a new request forgets the cancel";
  EXPECT_FALSE(list.WasCancelled());
  EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace
