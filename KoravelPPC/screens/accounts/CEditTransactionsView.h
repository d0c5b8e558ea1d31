// The transaction editor: one transaction or scheduled transaction shown,
// entered or changed, in nine modes (TransactionEditorModes.h). It works on
// the copy the model keeps for the edit, so that the memo, split, currency
// and list views it opens find the same copy, and it stores the copy only
// on Done or Record. The form is built and read in CEditTransactionsForm.cpp,
// the payee entry is in CEditTransactionsPayee.cpp and the read-only
// details in CEditTransactionsDetails.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finlet/PalmDateTime.h"
#include "model/CKVModel.h"
#include "model/CKVTransactionEdit.h"
#include "model/ItemUid.h"
#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;
class CKVAccountList;
class CScheduledItem;
class CTransaction;

inline constexpr char16_t kEditTransactionsClassName[] = u"EditTransactionsView";

// Control ids of the fields.
enum TransactionField : int {
  kTxnAccountField = 1201,
  kTxnDateField,
  kTxnScheduleField,
  kTxnPayeeField,
  kTxnPayeeListField,
  kTxnTypeField,
  kTxnCheckNumberField,
  kTxnAmountField,
  kTxnCategoryField,
  kTxnClassField,
  kTxnMemoField,
  kTxnStatusField,
  kTxnDetailsValueBase = 1300,  // the details' value labels, top to bottom
};

// The list choices read from the form; a value is set only when chosen.
struct TransactionFormValues {
  bool hasPayee = false;
  std::string payee;
  bool hasCategory = false;
  ItemUid category = kNoItemUid;
  bool hasType = false;
  ItemUid type = kNoItemUid;
  bool hasClass = false;
  ItemUid classId = kNoItemUid;
};

// The state block of views 41-45, 73, 74 and 76.
struct TransactionEditorState {
  std::int32_t reserved;
  std::int32_t mode;
  std::int32_t argument;
  std::int32_t occurrenceStatus;  // the State chosen, in the scheduled modes
  std::int32_t chosenAccount;     // -1: none
  std::int32_t focus;             // position in the focus order, -1: none
};
static_assert(sizeof(TransactionEditorState) == 24);

class CEditTransactionsView : public KVView<CEditTransactionsView> {
 public:
  static constexpr KVViewSpec kSpec{kEditTransactionsClassName, 0, 0, KVSeparator::kNone};

  HWND Create(HINSTANCE instance, ViewId id, LPARAM argument);
  HWND Create(HINSTANCE instance, int mode, int argument);
  void SaveState(void* block);
  void RestoreState(const void* block);

  int GetMode() const { return mode_; }
  HWND GetField(TransactionField field) const;
  HWND GetDetailsValue(int row) const;
  // Position of the focused control in the focus order, -1 for none.
  int GetFocusIndex();
  void SetFocusIndex(int index);

  // The commands, as the menu gives them.
  bool Save();
  bool Record();
  void Cancel();
  void Purge();
  void Delete();

 private:
  friend class KVViewSingleton<CEditTransactionsView>;
  friend class KVView<CEditTransactionsView>;
  CEditTransactionsView() : edit_(CKVModel::GetInstance()) {}

  static constexpr int kLabelCount = 9;
  static constexpr std::uint16_t kNoIcon = 0xFFFF;

  // ---- the edit form (CEditTransactionsForm.cpp)
  bool CreateEditForm();
  void CreateEditControls();
  HWND MakeCombo(int id, int extraHeight = 0);
  void LayOutEditForm(const RECT& client);
  void FillLists();
  void FillCategories(CKVAccountList& data);
  void LoadForm();
  void LoadTransaction(const CTransaction& copy);
  void LoadScheduled(const CScheduledItem& copy);
  void LoadCommonFields(const CTransaction& values);
  void SelectAccountById(const ItemUid& account);
  void SelectPayee(const char* payee, bool insertMissing);
  void SelectCategory(const ItemUid& category);
  void ShowMemoLine(const char* memo);
  void UpdateCheckNumberField();
  // 0, or 1 after telling the user the amount is not valid.
  int ReadTransactionForm();
  int ReadScheduledForm();
  bool ReadAmount(std::int64_t& amount);
  // False after telling that the payee holds characters the files cannot.
  bool PayeeStorable();
  // False after telling that the picked day lies outside what the files hold.
  bool DateStorable();
  // False after telling that the amount is not valid.
  bool AmountReadable();
  void GoToSubView(NavEvent event);
  void ReadPayee(TransactionFormValues& values);
  void ReadLists(TransactionFormValues& values, bool addClass);
  std::uint8_t ChosenStatus(std::uint8_t previous) const;
  void ReadChosenAccount();
  // The picked date, or `kept` when the files cannot hold its day.
  PalmDateTime PickedDate(PalmDateTime kept) const;

  // ---- payee entry (CEditTransactionsPayee.cpp)
  static LRESULT CALLBACK PayeeEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnPayeeEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnPayeeDropDown();
  void OnPayeeCloseUp(bool confirmed);
  void InsertTypedPayee();
  void FindTypedPayeeInList();
  void ApplyTypedPayee();
  void ApplyMemorisedPayee(const std::string& name);

  // ---- the details (CEditTransactionsDetails.cpp)
  bool CreateDetailsForm();
  void LayOutDetails(const RECT& client);
  void LoadDetails();

  // ---- frame handlers
  UINT ModeTitleId() const;
  void OnDestroy();
  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void PaintTitle(HDC dc, const RECT& area);
  void PaintCategoryIcon(HDC dc);
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnListChosen(HWND control);
  bool OnPreviewKey(UINT key);
  void OnKey(UINT key);
  void OnBackKey();
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  HBRUSH OnStaticColour(HDC dc, HWND control);

  void ConvertCurrency(UINT command);
  // Tells the user why Done or Record stored nothing.
  void ExplainRefusal(CKVTransactionEdit::Result result);
  void EndEditAndGoBack();
  bool IsDetails() const { return mode_ == kEditDetails; }
  bool IsScheduled() const;
  CKVAccountList* DataSet() const;
  CKVAccount* EditorAccount() const;
  int ComboIndex(HWND combo) const;
  int ComboCount(HWND combo) const;
  std::u16string ComboText(HWND combo, int index) const;

  int mode_ = kEditDetails;
  int argument_ = 0;
  CKVTransactionEdit edit_;
  bool prepared_ = false;
  bool leaving_ = false;  // the form was read for a sub-view; the window goes
  int chosenAccount_ = -1;
  int occurrenceStatus_ = 0;
  std::uint16_t categoryIcon_ = kNoIcon;
  int categoryChoice_ = -1;  // the entries chosen last, before any editor entry
  int classChoice_ = -1;
  std::vector<std::uint16_t> categoryIcons_;

  KVForm form_;
  HWND labels_[kLabelCount] = {};
  HWND accountCombo_ = nullptr;
  HWND dateControl_ = nullptr;  // the date picker, or the schedule line in modes 4 and 5
  HWND payeeEdit_ = nullptr;
  HWND payeeCombo_ = nullptr;
  HWND typeCombo_ = nullptr;
  HWND checkNumberEdit_ = nullptr;
  HWND amountEdit_ = nullptr;
  HWND categoryCombo_ = nullptr;
  HWND iconPlace_ = nullptr;
  HWND classCombo_ = nullptr;
  HWND memoList_ = nullptr;
  HWND memoUpDown_ = nullptr;
  HWND statusCombo_ = nullptr;
  WNDPROC savedPayeeEditProc_ = nullptr;
  RECT payeeComboBox_{};  // the drop-down's own place, to shrink back to
  HBITMAP stripBitmap_ = nullptr;

  // The details: caption and value labels, top to bottom.
  std::vector<HWND> detailCaptions_;
  std::vector<HWND> detailValues_;
  int memoWidth_ = 0;
};
