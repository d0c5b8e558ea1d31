#include "DownloadedTransactionTexts.h"

#include <gtest/gtest.h>

namespace {

// Each text comes back whole beside its neighbours, empty ones included; a
// missing text is an empty one.
TEST(DownloadedTransactionTexts, GivesBackEachTextAndEmptyForMissing) {
  const DownloadedTransactionTexts full("20240301120000", "-12.50", "CHECK", "1001", "Corner Shop & Co", "",
                                        "FIT-0001");
  EXPECT_STREQ(full.Date(), "20240301120000");
  EXPECT_STREQ(full.Amount(), "-12.50");
  EXPECT_STREQ(full.Type(), "CHECK");
  EXPECT_STREQ(full.CheckNumber(), "1001");
  EXPECT_STREQ(full.Payee(), "Corner Shop & Co");
  EXPECT_STREQ(full.Memo(), "");
  EXPECT_STREQ(full.FitId(), "FIT-0001");

  const DownloadedTransactionTexts sparse("20240302", "3.00", nullptr, nullptr, "Pay", nullptr, nullptr);
  EXPECT_STREQ(sparse.Type(), "");
  EXPECT_STREQ(sparse.CheckNumber(), "");
  EXPECT_STREQ(sparse.Payee(), "Pay");
  EXPECT_STREQ(sparse.Memo(), "");
  EXPECT_STREQ(sparse.FitId(), "");
}

}  // namespace
