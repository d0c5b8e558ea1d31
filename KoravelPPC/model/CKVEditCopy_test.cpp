/*
 * Checks the life of an edit copy: closed at first, kept with its mode, argument and account while
 * open, replaced by a newer edit, and emptied at the end. Accounts are locals declared after the
 * edit, which only points to them, while the copies are handed over with unique_ptr.
 */
#include "model/CKVEditCopy.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/CKVAccount.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"

namespace {

TEST(CKVEditCopy, StartsClosed) {
  CKVEditCopy edit;
  EXPECT_FALSE(edit.IsOpen());
  // The stored mode equals kNoMode here, so only the open check makes this false.
  EXPECT_FALSE(edit.IsFor(CKVEditCopy::kNoMode));
  EXPECT_EQ(nullptr, edit.GetTransaction());
  EXPECT_EQ(nullptr, edit.GetScheduledItem());
  EXPECT_EQ(nullptr, edit.GetAccount());
}

TEST(CKVEditCopy, KeepsTheCopyWithWhatItWasMadeFor) {
  CKVEditCopy edit;
  CKVAccount checking(nullptr);
  CKVAccount savings(nullptr);
  auto copy = std::make_unique<CTransaction>();
  copy->SetMemo("rent");
  CTransaction* kept = edit.StartTransaction(std::move(copy), 2, 7, &checking);
  ASSERT_NE(nullptr, kept);
  EXPECT_STREQ("rent", edit.GetTransaction()->GetMemo());
  EXPECT_EQ(2, edit.GetMode());
  EXPECT_EQ(7, edit.GetArgument());
  EXPECT_EQ(&checking, edit.GetAccount());

  // The same mode takes the copy again, whatever the argument.
  EXPECT_TRUE(edit.IsFor(2));
  EXPECT_FALSE(edit.IsFor(1));

  edit.SetAccount(&savings);
  EXPECT_EQ(&savings, edit.GetAccount());
  // Choosing another account must leave the copy itself in place, with the changes made to it.
  EXPECT_EQ(kept, edit.GetTransaction());
}

TEST(CKVEditCopy, ANewEditReplacesTheOpenOne) {
  CKVEditCopy edit;
  CKVAccount checking(nullptr);
  edit.StartTransaction(std::make_unique<CTransaction>(), 1, 0, &checking);
  // The null account must displace `checking`, showing that nothing carries over from the replaced
  // edit.
  CScheduledItem* item = edit.StartScheduledItem(std::make_unique<CScheduledItem>(), 5, 3, nullptr);
  EXPECT_EQ(nullptr, edit.GetTransaction());
  EXPECT_EQ(item, edit.GetScheduledItem());
  EXPECT_EQ(nullptr, edit.GetAccount());
  EXPECT_TRUE(edit.IsFor(5));

  // The opposite direction: a transaction must push out the scheduled item too.
  edit.StartTransaction(std::make_unique<CTransaction>(), 0, 1, &checking);
  EXPECT_EQ(nullptr, edit.GetScheduledItem());
  EXPECT_NE(nullptr, edit.GetTransaction());
}

TEST(CKVEditCopy, EndingForgetsEverything) {
  CKVEditCopy edit;
  CKVAccount checking(nullptr);
  edit.StartTransaction(std::make_unique<CTransaction>(), 6, 2, &checking);
  edit.End();
  EXPECT_FALSE(edit.IsOpen());
  EXPECT_FALSE(edit.IsFor(6));
  EXPECT_EQ(nullptr, edit.GetTransaction());
  EXPECT_EQ(nullptr, edit.GetAccount());
  EXPECT_EQ(CKVEditCopy::kNoMode, edit.GetMode());

  // A null copy only ends the open edit.
  edit.StartScheduledItem(std::make_unique<CScheduledItem>(), 4, 0, &checking);
  // The mode and account passed along with a null copy are dropped, so the account below is null
  // and not `checking`.
  EXPECT_EQ(nullptr, edit.StartTransaction(nullptr, 1, 0, &checking));
  EXPECT_FALSE(edit.IsOpen());
  EXPECT_EQ(nullptr, edit.GetAccount());
}

}  // namespace
