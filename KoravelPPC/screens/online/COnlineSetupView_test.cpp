/*
 * Checks that the online setup shortens a bank name that is too wide for its field. The test adds
 * an institution with a long name, ties a scratch account to it and opens the setup on that
 * account through the account form. It then reads the text back from the field and measures it in
 * the field's own font, once for each screen the suite is given.
 */
#include "screens/online/COnlineSetupView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/CFiList.h"
#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "testing/KVKitScreens.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "testing/KVViewTestHost.h"

namespace {

using kv_test::KVViewTestHost;

constexpr int kChecking = 1;
constexpr std::uint32_t kBankUid = 12;
// Long enough to overflow the field on every screen tested; a name that fitted would carry no dots
// and fail the test.
constexpr char kLongName[] = "Harbor Federal Bank of the Northern Counties";

std::u16string ItemText(HWND listBox) {
  WCHAR text[100] = {};
  SendMessageW(listBox, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

class OnlineSetupFields : public ::testing::TestWithParam<const char*> {};

// A bank name wider than its field reads cut with "..." and within the
// field, at every size, as the account's online setup opens.
TEST_P(OnlineSetupFields, ABankNameTooWideForItsFieldEndsWithAnEllipsis) {
  KVViewTestHost host(GetParam());
  host.StartOnData({kAccountsSummaryView, kRegisterView, kEditAccountView});
  KVViewTestHost::Data().GetFiList().OnAddFi(kBankUid, kLongName);
  CKVAccount* real = KVViewTestHost::Data().GetAccount(kChecking);
  ASSERT_NE(nullptr, real);
  auto scratch = std::make_unique<CKVAccount>(&KVViewTestHost::Data());
  real->CopyRecordTo(scratch.get());
  // Set on the copy before the setup opens, as the view fills its fields on opening.
  scratch->SetFiId(kBankUid);
  CKVModel::GetInstance().SetEditAccount(scratch.get());
  host.Navigate(kOpenAccountEvent, kChecking);
  host.Navigate(kRegisterAccountInfoCommand);
  host.Navigate(kAccountInfoOnlineCommand, COnlineSetupView::kSwitchedOn);
  ASSERT_EQ(kOnlineSetupView, host.CurrentView());

  HWND field = COnlineSetupView::PeekInstance()->GetControl(kBankFieldId);
  const std::u16string shown = ItemText(field);
  // Guards the substr calls below: size() - 3 would wrap round on a shorter text.
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(u"...", shown.substr(shown.size() - 3)) << "cut without a mark";
  // What stands before the dots must be the start of the name, so find has to return position 0.
  EXPECT_EQ(0u, kv::Wide(kLongName).find(shown.substr(0, shown.size() - 3)));
  RECT client{};
  GetClientRect(field, &client);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
  EXPECT_LE(KVTextExtent::Width(field, font, shown), client.right) << "past the field's edge";
  // Cleared while scratch still exists, since the model keeps the bare pointer.
  CKVModel::GetInstance().SetEditAccount(nullptr);
}

INSTANTIATE_TEST_SUITE_P(FourScreens, OnlineSetupFields, ::testing::ValuesIn(kv_test::kKitScreens));

}  // namespace
