/*
 * Shows the transactions behind one budget row, with their total underneath. Create loads the
 * saved look, gives the row index to the shared details panel, and then creates the panel's
 * windows. ListRect and TotalRect divide the client area for both Create and OnLayout. The menu
 * changes the row colour in place, while the font command leads to another view.
 */
#include "screens/planning/CBudgetDetailsView.h"

#include "model/BudgetDefinitionStore.h"
#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr std::int32_t kByPayee = 0;

const KVRegisterView<CBudgetDetailsView> kRegistration(kBudgetDetailsView);

}  // namespace

// Budgets cover all accounts: the editor finds a transaction's account by
// the transaction.
HWND CBudgetDetailsView::Create(HINSTANCE instance, LPARAM argument) {
  if (!OpenWindow(instance)) return nullptr;
  CKVModel& model = CKVModel::GetInstance();
  const CKVPreferences* settings = model.GetSettings();
  const bool ready = look_.Load(settings) && model.GetAccountList() != nullptr;
  // Without settings or an account list the row becomes -1; a panel left without a row name then
  // also paints no title.
  BuildPanel(ready ? argument : -1, BudgetDefinitionStore::ByFromStored(look_.Record().by) == kByPayee, settings,
             kBudgetDetailsTitleId);
  AddMenuBar();
  if (panel_.Create(Instance(), Window(), ListRect(ClientRect()), TotalRect(ClientRect()), Layout(),
                    look_.Record().font, look_.RowColour()))
    SetFocus(panel_.ListWindow());
  return ShowView();
}

RECT CBudgetDetailsView::ListRect(const RECT& client) const {
  // Scaled, so that the title keeps its room on every screen.
  RECT list = client;
  list.top = client.top + Layout().S(20);
  // The 25 units kept free here hold the total. With a scale of one and a client bottom of 294,
  // the list ends at 269 and TotalRect spans 274 to 289; change both methods together.
  list.bottom = client.bottom - Layout().S(25);
  return list;
}

RECT CBudgetDetailsView::TotalRect(const RECT& client) const {
  const int top = client.bottom - Layout().S(25) + Layout().S(5);
  return RECT{client.left, top, client.right, top + Layout().S(15)};
}

void CBudgetDetailsView::OnLayout(const RECT& client, bool) { panel_.Move(ListRect(client), TotalRect(client)); }

// No row, no title.
void CBudgetDetailsView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  if (!panel_.RowName().empty()) PaintTitle(dc);
}

void CBudgetDetailsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kDetailsDoneCommand:
      kv::Back();
      break;
    case kDetailsFontCommand:
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kDetailsRowColorCommand:
      // The panel is repainted in the new colour only when the choice reports success.
      if (look_.ChooseRowColour(CKVModel::GetInstance().GetSettings())) panel_.SetRowColour(look_.RowColour());
      break;
    default:
      break;
  }
}

void CBudgetDetailsView::OnDestroy() {
  panel_.Destroy();
  look_.Release();
}
