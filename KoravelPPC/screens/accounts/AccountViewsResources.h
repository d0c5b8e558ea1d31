// Resource and command ids of the account info, edit accounts and import
// accounts views.
#pragma once

#include "platform/win32.h"

// Edit accounts.
inline constexpr UINT kEditAccountsMenuId = 10032;
// Command ids arrive in the low word of WM_COMMAND's wParam, so they have to stay below 65536.
inline constexpr UINT kEditAccountsNewCommand = 10400;
inline constexpr UINT kEditAccountsEditCommand = 10401;
inline constexpr UINT kEditAccountsDoneCommand = 10403;
// Lies apart from the other commands of this menu, so a range test from New to Done would not
// catch it.
inline constexpr UINT kEditAccountsDeleteCommand = 10435;
inline constexpr UINT kEditAccountsTitleId = 10054;
inline constexpr UINT kEditAccountsColumnId = 10056;
inline constexpr UINT kConfirmDeleteTextId = 10111;
inline constexpr UINT kSelectItemTextId = 10112;
inline constexpr UINT kNoAccountsTextId = 10113;
inline constexpr UINT kWrongIndexTextId = 10114;

// Account info.
inline constexpr UINT kAccountInfoMenuId = 10049;
inline constexpr UINT kAccountInfoDoneCommand = 10440;
inline constexpr UINT kAccountInfoOnlineCommand = 10441;
inline constexpr UINT kAccountInfoIconsCommand = 10442;
inline constexpr UINT kAccountInfoCancelCommand = 10443;
inline constexpr UINT kAccountInfoTitleId = 10058;
inline constexpr UINT kAccountNameLabelId = 10060;
inline constexpr UINT kOnlineLabelId = 10061;
inline constexpr UINT kTypeLabelId = 10062;
inline constexpr UINT kBankLabelId = 10063;
inline constexpr UINT kAccountNumberLabelId = 10064;
inline constexpr UINT kOpeningBalanceLabelId = 10065;
inline constexpr UINT kCurrencyLabelId = 10066;
inline constexpr UINT kIconLabelId = 10067;
inline constexpr UINT kInTotalTextId = 10068;
// The message about an account without a financial institution quotes this text word for word; a
// new wording has to be made in both.
inline constexpr UINT kOnlineDisabledTextId = 10069;
inline constexpr UINT kOnlineEnabledTextId = 10070;
inline constexpr UINT kEnterAccountNameTextId = 10119;
inline constexpr UINT kAccountExistsTextId = 10120;
// A question and not a refusal: its text asks the user to confirm a beginning balance that is
// unusual for Credit, Liability and Line of Credit accounts.
inline constexpr UINT kNegativeBalanceQuestionId = 10669;
// The characters its text lists are the ones Windows does not allow in file names.
inline constexpr UINT kInvalidNameCharactersTextId = 10787;
inline constexpr UINT kRenameFailedTextId = 10810;

// Import accounts.
inline constexpr UINT kImportAccountsMenuId = 10681;
// Follows the id of the view's title, with the menu's id just before that: menus, texts and
// commands are numbered in one series here.
inline constexpr UINT kImportNowCommand = 10683;
inline constexpr UINT kImportLaterCommand = 10789;
inline constexpr UINT kImportAccountsTitleId = 10682;
// The import view has its own wording for a name already taken, separate from the one of the
// account info view.
inline constexpr UINT kImportExistingNameTextId = 10776;
inline constexpr UINT kImportedTextId = 10777;
inline constexpr UINT kImportEnterNameTextId = 10780;
// For a file that stays although its transactions are already in the account, so a further import
// would add them again.
inline constexpr UINT kImportFileKeptTextId = 10811;
// Here the file is kept on purpose, because the account it was read into could not be saved.
inline constexpr UINT kImportTargetNotSavedTextId = 10812;
