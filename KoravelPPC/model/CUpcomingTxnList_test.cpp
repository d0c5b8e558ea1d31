/*
 * Checks lists of upcoming occurrences together with the scheduled list that generates them. Most
 * tests add items to a CScheduledList under a fixed clock, generate a list for a look-ahead window
 * and compare order, dates and state, then post occurrences to move the items on. Two tests build
 * the same list a second way, one InsertSorted at a time, and require the bulk path to give the
 * same order, equal due dates included.
 */
#include "CUpcomingTxnList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <string>

#include "CScheduledList.h"
#include "DateUtils.h"
#include "platform/test_hooks.h"

namespace {

// The fields go in as second, minute, hour, day, month, year. The default of 9 o'clock gives due
// dates a time of day, which the schedule has to carry from one occurrence to the next.
PalmDateTime Date(int year, int month, int day, int hour = 9) {
  return FieldsToPalmDateTime({0, 0, static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(day),
                               static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year)});
}

// A scheduled list on a fixed today, 10 March 2025 at 14:00.
class UpcomingTest : public ::testing::Test {
 protected:
  UpcomingTest() { platform::test::SetFixedSystemTime(SYSTEMTIME{2025, 3, 0, 10, 14, 0, 0, 0}); }
  // The fixed clock outlasts the fixture unless it is put back here, also for a test that set a
  // clock of its own.
  ~UpcomingTest() override { platform::test::SetFixedSystemTime(std::nullopt); }

  // The scheduled list takes the new item and no test deletes it; the returned pointer is for
  // looking at the item and changing it while the list holds it.
  CScheduledItem* AddItem(const char* payee, std::uint8_t frequency, PalmDateTime next,
                          std::uint16_t remaining = CScheduledItem::kNoLimit,
                          const ItemUid& account = DefaultItemUid(1)) {
    auto* item = new CScheduledItem();
    item->SetPayee(payee);
    item->SetFrequency(frequency);
    item->SetNextDate(next);
    item->SetRemainingCount(remaining);
    item->SetAccountId(account);
    scheduled.Add(item);
    return item;
  }
  // "payee day.month" of every occurrence, in list order.
  static std::string Describe(CUpcomingTxnList& list) {
    std::string text;
    // The loop has no count: it ends at the first null, which GetUpcomingAt gives past the last
    // occurrence.
    for (int i = 0; CUpcomingTransItem* o = list.GetUpcomingAt(i); ++i) {
      PalmDateTimeFields f{};
      PalmDateTimeToFields(o->GetDueDate(), f);
      text += std::string(o->GetName()) + " " + std::to_string(f.day) + "." + std::to_string(f.month) + ";";
    }
    return text;
  }

  // Declared before the list, so the device root is in place before the list is made and goes only
  // after it.
  platform::test::ScopedDeviceRoot root;
  CScheduledList scheduled;
};

// Each weekly item falls on 10, 17 and 24 March, which makes six. B is added after A, and an
// occurrence goes in before those already there with the same due date, so B leads on each day.
TEST_F(UpcomingTest, SameDayOccurrencesComeInReverseListOrder) {
  AddItem("A", 1, Date(2025, 3, 10, 0));
  AddItem("B", 1, Date(2025, 3, 10, 0));
  CUpcomingTxnList upcoming;
  EXPECT_EQ(scheduled.GenerateUpcoming(kAllAccountsItemUid, 2, upcoming), 6);
  EXPECT_EQ(Describe(upcoming), "B 10.3;A 10.3;B 17.3;A 17.3;B 24.3;A 24.3;");
  EXPECT_EQ(upcoming.GetUpcomingAt(0)->GetDueDate(), Date(2025, 3, 10, 0)) << "due date kept exactly";
}

// Only three occurrences pass: Other is in account 2, None has no count left and Done has no next
// date. Twice stops after its two although the window reaches further, and frequency 0 gives Once
// a single date.
TEST_F(UpcomingTest, GenerationSkipsOtherAccountsAndHonoursTheCount) {
  AddItem("Other", 1, Date(2025, 3, 10), CScheduledItem::kNoLimit, DefaultItemUid(2));
  AddItem("Twice", 1, Date(2025, 3, 10), 2);
  AddItem("None", 1, Date(2025, 3, 10), 0);
  AddItem("Done", 1, CScheduledItem::kFinished);
  AddItem("Once", 0, Date(2025, 3, 12), 1);
  CUpcomingTxnList upcoming;
  EXPECT_EQ(scheduled.GenerateUpcoming(DefaultItemUid(1), 8, upcoming), 3);
  EXPECT_EQ(Describe(upcoming), "Twice 10.3;Once 12.3;Twice 17.3;");
}

TEST_F(UpcomingTest, OnlyTheFirstPendingOccurrenceIsInOrder) {
  // The next date is a week before the fixed today, so an overdue occurrence is still listed,
  // ahead of the one on 10 March.
  CScheduledItem* item = AddItem("Gym", 1, Date(2025, 3, 3));
  CUpcomingTxnList upcoming;
  ASSERT_EQ(scheduled.GenerateUpcoming(kAllAccountsItemUid, 1, upcoming), 2);
  EXPECT_EQ(CUpcomingTxnList::GetItemState(upcoming.GetUpcomingAt(0)), CUpcomingTxnList::kFirstPending);
  EXPECT_EQ(CUpcomingTxnList::GetItemState(upcoming.GetUpcomingAt(1)), CUpcomingTxnList::kOutOfOrder);
  // Without a scheduled item there is no next date to compare with, hence the separate state.
  CUpcomingTransItem lone(nullptr, 5);
  EXPECT_EQ(CUpcomingTxnList::GetItemState(&lone), CUpcomingTxnList::kNoSchedule);

  // Posting moves the item from 3 to 10 March but leaves the list already made as it was. A new
  // list has to be generated, and it starts at the date that was second in the old one.
  scheduled.AdvanceAfterPosting(upcoming.GetUpcomingAt(0));
  EXPECT_EQ(item->GetNextDate(), Date(2025, 3, 10));
  CUpcomingTxnList again;
  scheduled.GenerateUpcoming(kAllAccountsItemUid, 1, again);
  EXPECT_EQ(again.GetUpcomingAt(0)->GetDueDate(), upcoming.GetUpcomingAt(1)->GetDueDate());
  EXPECT_EQ(CUpcomingTxnList::GetItemState(again.GetUpcomingAt(0)), CUpcomingTxnList::kFirstPending);
}

TEST_F(UpcomingTest, OccurrenceCopiesTheTemplateAndTheListOwnsOnlyOccurrences) {
  CScheduledItem* item = AddItem("Rent", 5, Date(2025, 3, 1));
  item->SetAmount(90000);
  item->SetMemo("flat");
  {
    // The inner scope destroys the list and its occurrences before the item is looked at again.
    CUpcomingTxnList upcoming;
    scheduled.GenerateUpcoming(kAllAccountsItemUid, 0, upcoming);
    const CUpcomingTransItem* o = upcoming.GetUpcomingAt(0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetScheduledItem(), item);
    EXPECT_STREQ(o->GetName(), "Rent");
    EXPECT_EQ(o->GetAmount(), 90000);
    EXPECT_EQ(o->GetDate(), Date(2025, 3, 1));
    // The occurrence takes the template's contents but gets an id of its own, so the two are never
    // mistaken for one another.
    EXPECT_NE(o->GetId(), item->GetId());
  }
  EXPECT_EQ(scheduled.GetScheduledAt(0), item) << "the scheduled item outlives the list";
  EXPECT_STREQ(item->CTransaction::GetName(), "Rent");
}

TEST_F(UpcomingTest, AdvanceCountsOccurrencesOffAndPurgeRemovesFinishedItems) {
  CScheduledItem* weekly = AddItem("Weekly", 1, Date(2025, 3, 3), 3);
  CScheduledItem* endless = AddItem("Endless", 1, Date(2025, 3, 3));
  CScheduledItem* once = AddItem("Once", 0, Date(2025, 3, 3), CScheduledItem::kNoLimit);
  CUpcomingTxnList occurrences;
  // The due date of 0 does no harm: posting goes by the occurrence's item and that item's own next
  // date. The order of adding fixes the indexes used below: 0 weekly, 1 endless, 2 once.
  for (CScheduledItem* item : {weekly, endless, once}) occurrences.Add(new CUpcomingTransItem(item, 0));
  // Three rounds use up the weekly item's count of 3, and the check at the top of each round shows
  // that it does not finish early. The endless item moves three weeks, from 3 to 24 March, with
  // its count untouched.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(weekly->GetNextDate(), CScheduledItem::kFinished) << i;
    for (int k = 0; k < 2; ++k) scheduled.AdvanceAfterPosting(occurrences.GetUpcomingAt(k));
  }
  EXPECT_EQ(weekly->GetNextDate(), CScheduledItem::kFinished);
  EXPECT_EQ(weekly->GetRemainingCount(), 0);
  EXPECT_EQ(endless->GetRemainingCount(), CScheduledItem::kNoLimit);
  EXPECT_EQ(endless->GetNextDate(), Date(2025, 3, 24));
  scheduled.AdvanceAfterPosting(occurrences.GetUpcomingAt(2));
  EXPECT_EQ(once->GetNextDate(), CScheduledItem::kFinished);
  EXPECT_EQ(scheduled.AdvanceAfterPosting(nullptr), 0);

  // The result is what remains, not what was removed: two of the three items are finished and 1
  // comes back. Finished items are only marked deleted, so weekly can still be read, and a count
  // that includes deleted items stays at 3.
  EXPECT_EQ(scheduled.PurgeFinished(false), 1);
  EXPECT_EQ(scheduled.GetScheduledAt(0), endless);
  EXPECT_EQ(scheduled.GetCount(true), 3);
  EXPECT_TRUE(weekly->IsDeleted());
  EXPECT_EQ(scheduled.PurgeFinished(true), 3);
}

// Posting moves the anchor to each posted date; generation keeps it on the
// stored next date. Both follow the schedule's own rules for every
// frequency.
TEST_F(UpcomingTest, PostingAndGenerationOfEachFrequency) {
  struct Case {
    std::uint8_t frequency;
    PalmDateTime start;
    PalmDateTime posted[3];     // next dates after posting one, two, three
    PalmDateTime generated[3];  // the second to fourth occurrences generated
  };
  // Frequency 5 from 30 January shows the difference. Posting reaches 28 February, takes that as
  // the new anchor and, as it is a month's end, goes on to 31 March. Generation still counts from
  // 30 January and gives 30 March.
  const Case cases[] = {
      {3, Date(2025, 1, 1), {Date(2025, 1, 16), Date(2025, 2, 1), Date(2025, 2, 16)},
       {Date(2025, 1, 16), Date(2025, 2, 1), Date(2025, 2, 16)}},
      {3, Date(2025, 1, 16), {Date(2025, 2, 1), Date(2025, 2, 16), Date(2025, 3, 3)},
       {Date(2025, 2, 1), Date(2025, 2, 16), Date(2025, 3, 3)}},
      {5, Date(2025, 1, 30), {Date(2025, 2, 28), Date(2025, 3, 31), Date(2025, 4, 30)},
       {Date(2025, 2, 28), Date(2025, 3, 30), Date(2025, 4, 30)}},
      {5, Date(2025, 1, 31), {Date(2025, 2, 28), Date(2025, 3, 31), Date(2025, 4, 30)},
       {Date(2025, 2, 28), Date(2025, 3, 31), Date(2025, 4, 30)}},
      {6, Date(2024, 12, 29), {Date(2025, 2, 28), Date(2025, 4, 30), Date(2025, 6, 30)},
       {Date(2025, 2, 28), Date(2025, 4, 29), Date(2025, 6, 29)}},
      {9, Date(2024, 2, 29), {Date(2025, 2, 28), Date(2026, 2, 28), Date(2027, 2, 28)},
       {Date(2025, 2, 28), Date(2026, 2, 28), Date(2027, 2, 28)}},
      {2, Date(2025, 1, 1), {Date(2025, 1, 15), Date(2025, 1, 29), Date(2025, 2, 12)},
       {Date(2025, 1, 15), Date(2025, 1, 29), Date(2025, 2, 12)}},
  };
  for (const Case& c : cases) {
    CScheduledList list;
    auto* item = new CScheduledItem();
    item->SetFrequency(c.frequency);
    item->SetNextDate(c.start);
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    list.Add(item);
    // Starting from 0 shows that NextOccurrence does not build on the running date: it works from
    // the item's stored next date and the number n, so n = 1 already gives the second occurrence.
    std::uint32_t running = 0;
    for (int n = 1; n <= 4; ++n) {
      ASSERT_EQ(CScheduledList::NextOccurrence(*item, running, CScheduledItem::kFinished - 1, n), 1);
      if (n < 4) {
        EXPECT_EQ(running, c.generated[n - 1]) << int(c.frequency) << " generated " << n;
      }
    }
    // Posting comes after generation because Advance changes the item. The first posted date is
    // right only if the loop above left the stored next date alone.
    for (int n = 0; n < 3; ++n) {
      CScheduledList::Advance(*item);
      EXPECT_EQ(item->GetNextDate(), c.posted[n]) << int(c.frequency) << " posted " << n;
    }
  }
}

// Near the end of the date range a series ends rather than wrapping to
// 1904: posting finishes the item, and generation, even in a window that
// reaches the last date, stops at the same place.
TEST_F(UpcomingTest, SeriesEndsAtTheEndOfTheDateRange) {
  // Unsigned 32-bit seconds since 1904 run out on 6 February 2040, a little over two weeks after
  // this day.
  platform::test::SetFixedSystemTime(SYSTEMTIME{2040, 1, 0, 20, 8, 0, 0, 0});
  EXPECT_EQ(CScheduledList::GetLookAheadEnd(8), CScheduledItem::kFinished);
  CScheduledItem* weekly = AddItem("Weekly", 1, Date(2040, 1, 20));
  CScheduledItem* monthly = AddItem("Monthly", 5, Date(2040, 1, 31));
  CUpcomingTxnList upcoming;
  // Weekly gets 20 and 27 January and 3 February, as 10 February is out of range; Monthly gets
  // only 31 January, as the end of February is too.
  EXPECT_EQ(scheduled.GenerateUpcoming(kAllAccountsItemUid, 8, upcoming), 4);
  EXPECT_EQ(Describe(upcoming), "Weekly 20.1;Weekly 27.1;Monthly 31.1;Weekly 3.2;");
  for (int i = 0; i < 3; ++i) CScheduledList::Advance(*weekly);
  EXPECT_EQ(weekly->GetNextDate(), CScheduledItem::kFinished);
  CScheduledList::Advance(*monthly);
  EXPECT_EQ(monthly->GetNextDate(), CScheduledItem::kFinished);
  CUpcomingTxnList none;
  EXPECT_EQ(scheduled.GenerateUpcoming(kAllAccountsItemUid, 8, none), 0);
}

TEST(UpcomingListTest, InsertingAllAtOnceOrdersAsInsertingEachInTurn) {
  // A fixed seed gives the same dates on every run. Only 40 different due dates for at least 200
  // occurrences make ties certain.
  std::mt19937 random(5);
  // With 0 the batch takes the sorting path; with 7 the list is not empty and InsertAllSorted
  // falls back to inserting one by one.
  for (int existing : {0, 7}) {
    CUpcomingTxnList oneByOne;
    CUpcomingTxnList atOnce;
    std::vector<CUpcomingTransItem*> batch;
    for (int i = 0; i < existing + 200; ++i) {
      const std::uint32_t due = 1000 + static_cast<std::uint32_t>(random() % 40);
      auto* occurrence = new CUpcomingTransItem(nullptr, due);
      oneByOne.InsertSorted(occurrence);
      auto* twin = new CUpcomingTransItem(nullptr, due);
      // The number in the memo tells occurrences with equal due dates apart, so the comparison at
      // the end checks the order of ties as well.
      twin->SetMemo(std::to_string(i).c_str());
      occurrence->SetMemo(std::to_string(i).c_str());
      if (i < existing) atOnce.InsertSorted(twin);
      else batch.push_back(twin);
    }
    atOnce.InsertAllSorted(batch);
    ASSERT_EQ(atOnce.GetCount(), oneByOne.GetCount());
    for (int i = 0; i < oneByOne.GetCount(); ++i)
      ASSERT_STREQ(atOnce.GetUpcomingAt(i)->GetMemo(), oneByOne.GetUpcomingAt(i)->GetMemo()) << existing << " " << i;
  }
}

// The list made at once is the one InsertSorted makes of each item's
// occurrences in turn, into an empty list or one holding occurrences
// already, with many equal due dates and every frequency.
TEST_F(UpcomingTest, GeneratedListIsTheOneInsertedItemByItem) {
  std::mt19937 random(7);
  // Sixty items share eight possible starting times, four days by two hours, so many due dates
  // coincide. Every fifth item has a count of 3, to mix series that stop early with endless ones.
  for (int i = 0; i < 60; ++i)
    AddItem(("P" + std::to_string(i)).c_str(), static_cast<std::uint8_t>(1 + random() % 9),
            Date(2025, 3, 10 + static_cast<int>(random() % 4), static_cast<int>(random() % 2)),
            static_cast<std::uint16_t>(i % 5 == 0 ? 3 : CScheduledItem::kNoLimit));
  for (const int already : {0, 5}) {
    SCOPED_TRACE(already);
    CUpcomingTxnList expected;
    CUpcomingTxnList made;
    for (int i = 0; i < already; ++i) {
      // Midnights from 11 to 15 March fall among the generated dates, so the new occurrences have
      // to be merged around them.
      expected.InsertSorted(new CUpcomingTransItem(nullptr, Date(2025, 3, 11 + i, 0)));
      made.InsertSorted(new CUpcomingTransItem(nullptr, Date(2025, 3, 11 + i, 0)));
    }
    const std::uint32_t end = CScheduledList::GetLookAheadEnd(8);
    for (int i = 0; CScheduledItem* item = scheduled.GetScheduledAt(i); ++i) {
      std::uint32_t running = item->GetNextDate();
      for (int number = 1;; ++number) {
        // The date is kept before the call because NextOccurrence moves running on to the
        // following one. Its result decides whether the kept date still counts, so the occurrence
        // is inserted only after a 1.
        const std::uint32_t due = running;
        if (CScheduledList::NextOccurrence(*item, running, end, number) != 1) break;
        expected.InsertSorted(new CUpcomingTransItem(item, due));
      }
    }
    scheduled.GenerateUpcoming(kAllAccountsItemUid, 8, made);
    ASSERT_EQ(made.GetCount(), expected.GetCount());
    // Guards against a pass on a list too short to say much about the order.
    ASSERT_GT(made.GetCount(), 500);
    for (int i = 0; i < made.GetCount(); ++i) {
      // Comparing the items as well as the dates is what shows a wrong order among equal due
      // dates.
      ASSERT_EQ(made.GetUpcomingAt(i)->GetScheduledItem(), expected.GetUpcomingAt(i)->GetScheduledItem()) << i;
      ASSERT_EQ(made.GetUpcomingAt(i)->GetDueDate(), expected.GetUpcomingAt(i)->GetDueDate()) << i;
    }
  }
}

}  // namespace
