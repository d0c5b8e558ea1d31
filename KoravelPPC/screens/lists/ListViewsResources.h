// Resource and command ids of the list editors, the common add/edit form
// and the icon and colour pickers.
#pragma once

#include "platform/win32.h"

// The list editors' menus and commands.
inline constexpr UINT kListEditorMenuId = 10005;
// Menu commands reach a window in the low 16 bits of WM_COMMAND's wParam, so these values must
// stay below 65536.
inline constexpr UINT kListDoneCommand = 10396;
inline constexpr UINT kListNewCommand = 10390;
inline constexpr UINT kListEditCommand = 10391;
inline constexpr UINT kListDeleteCommand = 10392;
// The currency editor has a menu of its own because it offers a fourth item, Set as Base, and its
// commands are numbered apart from the general ones above.
inline constexpr UINT kCurrencyEditorMenuId = 10475;
inline constexpr UINT kCurrencyDoneCommand = 10476;
inline constexpr UINT kCurrencyNewCommand = 10477;
inline constexpr UINT kCurrencyEditCommand = 10479;
inline constexpr UINT kCurrencyDeleteCommand = 10481;
inline constexpr UINT kCurrencySetBaseCommand = 10483;

// The list editors' texts.
inline constexpr UINT kEditPayeesTitleId = 10003;
inline constexpr UINT kPayeesColumnId = 10004;
inline constexpr UINT kEditTransactionTypesTitleId = 10006;
inline constexpr UINT kTransactionColumnId = 10007;
inline constexpr UINT kTypeColumnId = 10010;
inline constexpr UINT kEditClassesTitleId = 10011;
inline constexpr UINT kClassesColumnId = 10013;
inline constexpr UINT kEditCurrenciesTitleId = 10168;
inline constexpr UINT kCurrencyColumnId = 10169;
inline constexpr UINT kConversionColumnId = 10170;
inline constexpr UINT kBaseTextId = 10171;
inline constexpr UINT kCategoriesColumnId = 10207;
inline constexpr UINT kEditCategoriesTitleId = 10208;
inline constexpr UINT kDepositTextId = 10090;
inline constexpr UINT kWithdrawalTextId = 10092;
inline constexpr UINT kListConfirmDeleteTextId = 10111;
inline constexpr UINT kListSelectItemTextId = 10112;
inline constexpr UINT kNoClassesTextId = 10115;
inline constexpr UINT kWrongClassIndexTextId = 10116;
inline constexpr UINT kNoPayeesTextId = 10117;
inline constexpr UINT kWrongPayeeIndexTextId = 10118;
inline constexpr UINT kNoTransactionTypesTextId = 10121;
inline constexpr UINT kWrongTransactionTypeIndexTextId = 10122;
// Shown in place of the delete question or the form, so a built-in type stays as it is.
inline constexpr UINT kBuiltInTypeTextId = 10123;
inline constexpr UINT kDeleteBaseCurrencyTextId = 10316;
// Sub categories have to go first, otherwise they would be left naming a parent that is gone.
inline constexpr UINT kDeleteParentCategoryTextId = 10319;
inline constexpr UINT kNoItemsTextId = 10340;
inline constexpr UINT kSelectAnItemTextId = 10341;
// Asked before the rates are restated. With CHF at 0.5 made the base, CHF becomes 1 and the old
// base $ becomes 1 / 0.5 = 2.
inline constexpr UINT kSetBaseQuestionId = 10652;
// The run from 10820 to 10826 is split between this group and the add/edit form's, so check both
// before taking a new number.
inline constexpr UINT kCurrencyInUseTextId = 10820;

// The common add/edit form.
inline constexpr UINT kAddEditMenuId = 10008;
// The category form's menu adds Icon before Cancel, while its Done and Cancel send the commands
// declared below.
inline constexpr UINT kCategoryAddEditMenuId = 10646;
inline constexpr UINT kAddEditDoneCommand = 10398;
inline constexpr UINT kAddEditCancelCommand = 10399;
inline constexpr UINT kAddEditIconCommand = 10644;
inline constexpr UINT kTransactionTypeTitleId = 10015;
inline constexpr UINT kEditClassTitleId = 10017;
inline constexpr UINT kEditPayeeTitleId = 10019;
inline constexpr UINT kEditCategoryTitleId = 10021;
inline constexpr UINT kEditCurrencyTitleId = 10023;
inline constexpr UINT kTypeNameLabelId = 10025;
inline constexpr UINT kClassNameLabelId = 10027;
inline constexpr UINT kPayeeNameLabelId = 10029;
inline constexpr UINT kCategoryNameLabelId = 10031;
inline constexpr UINT kSymbolLabelId = 10033;
inline constexpr UINT kSubCategoryOfLabelId = 10035;
inline constexpr UINT kConversionLabelId = 10037;
inline constexpr UINT kTypeKindLabelId = 10039;
inline constexpr UINT kCategoryIconLabelId = 10041;
inline constexpr UINT kFindTitleId = 10093;
inline constexpr UINT kInvalidNameTextId = 10124;
// Payee names are compared without regard to case: "bakery" is refused when "Bakery" is on the
// list.
inline constexpr UINT kPayeeExistsTextId = 10663;
inline constexpr UINT kClassExistsTextId = 10664;
inline constexpr UINT kCurrencyExistsTextId = 10665;
inline constexpr UINT kCategoryExistsTextId = 10666;
inline constexpr UINT kTransactionTypeExistsTextId = 10667;
// The other rates are relative to the base, so its own rate has to be 1.
inline constexpr UINT kBaseRateTextId = 10790;
inline constexpr UINT kOwnParentTextId = 10821;
// Together with the refusal above, this keeps categories two levels deep: a parent cannot itself
// move under another.
inline constexpr UINT kParentDemotedTextId = 10822;
// The colon separates parent from child in a full category name, as in "Medical:Vet", so a name
// holding one would be ambiguous.
inline constexpr UINT kCategoryColonTextId = 10823;
// Restating rates for a new base divides by its rate, which zero would make impossible.
inline constexpr UINT kRateAboveZeroTextId = 10824;
inline constexpr UINT kNoFreeCurrencyIdTextId = 10825;
inline constexpr UINT kItemGoneTextId = 10826;

// The pickers.
inline constexpr UINT kChooseIconTitleId = 10314;
inline constexpr UINT kChooseColorTitleId = 10680;
