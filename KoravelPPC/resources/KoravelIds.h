// The program's identifiers by name: every view id, and the string, menu
// and bitmap ids that the shell, the screens, their tables and their tests
// share. A screen group's own texts are named here too, beside its views.
#pragma once

#include <cstdint>

#include "platform/types.h"

using ViewId = std::int32_t;

// ------------------------------------------------------------------ views
// 0 is no view; ids 1, 4 and 5 have no view.
inline constexpr ViewId kNoView = 0;
// Both ends of the range are included. Lying between them does not make a number a view: 1, 4 and
// 5 pass a plain range test and still name none, so a lookup has to handle those holes as well.
inline constexpr ViewId kFirstViewId = 1;
// Equal to kEditFromBudgetDetailsView, the highest id below. A view added as 77 has to raise this
// too, or a check against the range would turn it away.
inline constexpr ViewId kLastViewId = 76;
inline constexpr ViewId kAccountsSummaryView = 2;  // accounts summary, the home view
inline constexpr ViewId kAboutView = 3;  // about
inline constexpr ViewId kReportView = 6;  // report table
inline constexpr ViewId kBudgetView = 7;  // budgets
inline constexpr ViewId kSetPasswordView = 8;  // set or change the password
inline constexpr ViewId kSecurityOptionsView = 9;  // security options
inline constexpr ViewId kReportChartView = 10;  // report pie chart
// Four view ids stand for a font view, told apart by whose font is meant: default 11, account 39,
// report 50 and budget 54. The texts from kFontTitleId on are named once for them, so a changed
// text shows in all four.
inline constexpr ViewId kDefaultFontView = 11;  // font (default)
inline constexpr ViewId kFindTextView = 12;  // find text
// From here to 30 the ids go in threes: a list, its add or new form, its edit form. Payees are 19,
// 20 and 21, so a form's list is the id less one for adding and less two for editing.
inline constexpr ViewId kEditAccountsView = 13;  // edit accounts
inline constexpr ViewId kNewAccountView = 14;  // account info (new)
inline constexpr ViewId kEditAccountView = 15;  // account info (edit)
inline constexpr ViewId kEditClassesView = 16;  // edit classes
inline constexpr ViewId kClassAddView = 17;  // class add
inline constexpr ViewId kClassEditView = 18;  // class edit
inline constexpr ViewId kEditPayeesView = 19;  // edit payees
inline constexpr ViewId kPayeeAddView = 20;  // payee add
inline constexpr ViewId kPayeeEditView = 21;  // payee edit
inline constexpr ViewId kEditCategoriesView = 22;  // edit categories
inline constexpr ViewId kCategoryAddView = 23;  // category add
inline constexpr ViewId kCategoryEditView = 24;  // category edit
inline constexpr ViewId kEditCurrenciesView = 25;  // edit currencies
inline constexpr ViewId kCurrencyAddView = 26;  // currency add
inline constexpr ViewId kCurrencyEditView = 27;  // currency edit
inline constexpr ViewId kEditTransactionTypesView = 28;  // edit transaction types
inline constexpr ViewId kTransactionTypeAddView = 29;  // transaction type add
inline constexpr ViewId kTransactionTypeEditView = 30;  // transaction type edit
inline constexpr ViewId kRegisterView = 31;  // register
inline constexpr ViewId kFindResultsView = 32;  // find results
inline constexpr ViewId kRegisterPreferencesView = 33;  // register preferences
inline constexpr ViewId kReconcileSetupView = 34;  // reconcile setup
inline constexpr ViewId kReconcileView = 35;  // reconcile
inline constexpr ViewId kPurgeTransactionsView = 36;  // purge transactions
inline constexpr ViewId kTransferFundsView = 37;  // transfer funds
inline constexpr ViewId kAdjustEndingBalanceView = 38;  // adjust ending balance
inline constexpr ViewId kAccountFontView = 39;  // font (account)
// The transaction forms are 40 to 45 and, further down, 73, 74 and 76. A test for the run here
// alone misses the three that edit a downloaded transaction or one opened from report or budget
// details.
inline constexpr ViewId kTransactionDetailsView = 40;  // transaction details (read only)
inline constexpr ViewId kNewTransactionView = 41;  // new transaction
inline constexpr ViewId kEditTransactionView = 42;  // edit transaction
inline constexpr ViewId kUpcomingOccurrenceView = 43;  // upcoming occurrence
inline constexpr ViewId kNewScheduledTransactionView = 44;  // new scheduled transaction
inline constexpr ViewId kEditScheduledTransactionView = 45;  // edit scheduled transaction
inline constexpr ViewId kConvertCurrencyView = 46;  // convert currency
inline constexpr ViewId kSplitTransactionView = 47;  // split transaction
inline constexpr ViewId kDefineReportView = 48;  // define report
inline constexpr ViewId kChooseIconView = 49;  // choose icon
inline constexpr ViewId kReportFontView = 50;  // font (report)
inline constexpr ViewId kDefineBudgetView = 51;  // define budget
// One id for the preferences of both budgets and reports, so unlike the font views 50 and 54 it
// does not say by itself which of the two is being set.
inline constexpr ViewId kBudgetPreferencesView = 52;  // budget/report preferences
inline constexpr ViewId kBudgetAmountView = 53;  // budget amount
inline constexpr ViewId kBudgetFontView = 54;  // font (budget)
inline constexpr ViewId kReportDetailsView = 55;  // report details
inline constexpr ViewId kSplitLineView = 56;  // split line
inline constexpr ViewId kScheduledTransactionsView = 57;  // scheduled transactions
inline constexpr ViewId kUpcomingTransactionsView = 58;  // upcoming transactions
inline constexpr ViewId kPeriodicityView = 59;  // periodicity
inline constexpr ViewId kOnlineSetupView = 60;  // online setup
inline constexpr ViewId kSelectBankView = 61;  // select bank
inline constexpr ViewId kSelectAccountView = 62;  // select account
inline constexpr ViewId kOnlineAccountInfoView = 63;  // online account info
inline constexpr ViewId kBudgetDetailsView = 64;  // budget details
inline constexpr ViewId kOnlineSummaryView = 65;  // online summary
inline constexpr ViewId kReviewDownloadedView = 66;  // review downloaded
inline constexpr ViewId kMatchTransactionView = 67;  // match transaction
// Unlocking as a view, with a menu and title of its own at kUnlockViewMenuId and
// kUnlockViewTitleId. The unlock dialog has the separate group that starts at kUnlockMenuId.
inline constexpr ViewId kUnlockView = 68;  // unlock
inline constexpr ViewId kChangeOnlinePasswordView = 69;  // change online password
inline constexpr ViewId kImportAccountsView = 70;  // import accounts
inline constexpr ViewId kChooseColourView = 71;  // choose colour
inline constexpr ViewId kReminderView = 72;  // reminder
inline constexpr ViewId kEditDownloadedTransactionView = 73;  // edit downloaded transaction
inline constexpr ViewId kEditFromReportDetailsView = 74;  // edit from report details
inline constexpr ViewId kEditMemoView = 75;  // edit memo
inline constexpr ViewId kEditFromBudgetDetailsView = 76;  // edit from budget details

// ------------------------------------------------- texts, menus, pictures
// The shell and the UI helper.
inline constexpr UINT kProductNameStringId = 10000;
// Windows numbers strings, menus and bitmaps separately, and a command is no resource at all, so
// one number may stand for several things in this list: 10671 is a string, a bitmap and a command.
// What matters is that a number is used as the kind its name says.
inline constexpr UINT kEnterValidAmountStringId = 10001;
inline constexpr UINT kNameOutsideCodePageStringId = 10850;
inline constexpr UINT kTextOutsideCodePageStringId = 10851;
inline constexpr UINT kDateOutsideRangeStringId = 10852;
// The same string as kRowMenuPurgeTextId below: a new wording shows in both places.
inline constexpr UINT kPurgeStringId = 10671;
inline constexpr UINT kDoneStringId = 10744;
// Nine delays in all: the text of a step is this id plus the step, 10757 for step 0 and 10765 for
// step 8. A step outside 0 to 8 has to be caught before the sum.
inline constexpr UINT kFirstLockDelayStringId = 10757;  // "Immediately", then one a step to 10765
inline constexpr UINT kSmallIconBitmapId = 10654;
// The ids fall as the strip number rises, by three and then by two, so a strip's id cannot be
// computed from its number.
inline constexpr UINT kStrip0BitmapId = 10047;
inline constexpr UINT kStrip1BitmapId = 10044;
inline constexpr UINT kStrip2BitmapId = 10042;
inline constexpr UINT kHeaderIconAId = 10772;
inline constexpr UINT kHeaderIconBId = 10773;

// The unlock dialog.
inline constexpr UINT kUnlockMenuId = 10744;
inline constexpr UINT kUnlockDoneCommand = 10744;
inline constexpr UINT kUnlockPromptStringId = 10745;
inline constexpr UINT kUnlockVersionStringId = 10748;
inline constexpr UINT kUnlockTitleStringId = 10736;
inline constexpr UINT kPasswordIncorrectStringId = 10661;
inline constexpr UINT kUnlockPictureId = 10668;

// The sync refresh view.
inline constexpr UINT kSyncRefreshMenuId = 10669;
// kAboutOkCommand is defined from this and kAboutMenuId from the menu id above, so renumbering
// either one changes the about view as well.
inline constexpr UINT kSyncRefreshOkCommand = 10671;
inline constexpr UINT kSyncRefreshBitmapId = 10671;
inline constexpr UINT kSyncRefreshTextId = 10789;

// Accounts summary.
inline constexpr UINT kAccountsSummaryMenuId = 10002;
inline constexpr UINT kAccountsSummaryTitleId = 10043;
inline constexpr UINT kAccountsColumnTitleId = 10045;
inline constexpr UINT kAmountColumnTitleId = 10046;
// Current is 10050 and cleared 10052, while 10051 is the menu of the ending balance adjustment.
// The second text is therefore not the first plus one.
inline constexpr UINT kBalanceKindCurrentTextId = 10050;
inline constexpr UINT kBalanceKindClearedTextId = 10052;
inline constexpr UINT kHomeButtonBarBitmapId = 10026;
inline constexpr UINT kNeedPasswordTextId = 10655;
// Menu commands of the home view.
inline constexpr UINT kHomeAboutCommand = 10370;
inline constexpr UINT kHomeExitCommand = 10374;
inline constexpr UINT kHomeEditAccountsCommand = 10375;
inline constexpr UINT kHomeTransferCommand = 10376;
inline constexpr UINT kHomeGoOnlineCommand = 10377;
inline constexpr UINT kHomeReportsCommand = 10378;
inline constexpr UINT kHomeBudgetsCommand = 10379;
inline constexpr UINT kHomeUpcomingCommand = 10380;
inline constexpr UINT kHomeFontCommand = 10381;
inline constexpr UINT kHomeSetPasswordCommand = 10382;
inline constexpr UINT kHomeSecurityOptionsCommand = 10383;
// The six list commands from here to kHomeEditScheduledCommand keep the order of those from
// kRegisterEditPayeesCommand on, which are 37 higher: payees 10384 and 10421, scheduled 10389 and
// 10426. Reports, budgets and upcoming are 40 apart, so no single offset turns a home command into
// a register one.
inline constexpr UINT kHomeEditPayeesCommand = 10384;
inline constexpr UINT kHomeEditCategoriesCommand = 10385;
inline constexpr UINT kHomeEditClassesCommand = 10386;
inline constexpr UINT kHomeEditCurrenciesCommand = 10387;
inline constexpr UINT kHomeEditTransactionTypesCommand = 10388;
inline constexpr UINT kHomeEditScheduledCommand = 10389;
// Set apart from the run that ends at 10389. The numbers 10390 to 10392 in between are New, Edit
// and Delete of the list editors, so widening a range test to reach this one would take those in.
inline constexpr UINT kHomeNewCommand = 10394;
// The buttons of the home bar, left to right: pencil, arrows, pie chart,
// piggy bank, calendar, padlock, globe. They also arrive as window messages.
inline constexpr UINT kHomeButtonIds[] = {1000, 1001, 1002, 1004, 1005, 1006, 1007};
// Has to change together with the entries of kHomeButtonIds. Since 1003 is left out there,
// position and id part company after the third button: the padlock, 1006, is at index 5, not 6.
inline constexpr int kHomeButtonCount = 7;
inline constexpr UINT kEditAccountsButton = 1000;
inline constexpr UINT kTransferButton = 1001;
inline constexpr UINT kReportsButton = 1002;
inline constexpr UINT kBudgetsButton = 1004;
inline constexpr UINT kUpcomingButton = 1005;
inline constexpr UINT kLockButton = 1006;
inline constexpr UINT kGoOnlineButton = 1007;
// Register and find results.
inline constexpr UINT kRegisterMenuId = 10034;
inline constexpr UINT kFindResultsMenuId = 10040;
inline constexpr UINT kRegisterButtonBarBitmapId = 10038;
inline constexpr UINT kFindResultsTitleId = 10681;

// Column headings, Date to Balance, and the filter names, All to Imported.
inline constexpr UINT kRegisterDateHeadingId = 10074;
// Nine above the date heading, so the run of headings has room for nine and no more: a tenth would
// read the first filter name.
inline constexpr UINT kRegisterFilterNameId = 10083;

// Menu commands of the register.
inline constexpr UINT kRegisterAboutCommand = 10405;
inline constexpr UINT kRegisterCloseCommand = 10409;
inline constexpr UINT kRegisterNewCommand = 10410;
inline constexpr UINT kRegisterGotoTopCommand = 10411;
inline constexpr UINT kRegisterGotoBottomCommand = 10412;
inline constexpr UINT kRegisterAccountInfoCommand = 10413;
inline constexpr UINT kRegisterGoOnlineCommand = 10414;
inline constexpr UINT kRegisterReconcileCommand = 10415;
inline constexpr UINT kRegisterAdjustBalanceCommand = 10416;
inline constexpr UINT kRegisterPurgeCommand = 10417;
inline constexpr UINT kRegisterReportsCommand = 10418;
inline constexpr UINT kRegisterBudgetsCommand = 10419;
inline constexpr UINT kRegisterUpcomingCommand = 10420;
inline constexpr UINT kRegisterEditPayeesCommand = 10421;
inline constexpr UINT kRegisterEditCategoriesCommand = 10422;
inline constexpr UINT kRegisterEditClassesCommand = 10423;
inline constexpr UINT kRegisterEditCurrenciesCommand = 10424;
inline constexpr UINT kRegisterEditTransactionTypesCommand = 10425;
inline constexpr UINT kRegisterEditScheduledCommand = 10426;
inline constexpr UINT kRegisterFontCommand = 10427;
inline constexpr UINT kRegisterPreferencesCommand = 10428;
inline constexpr UINT kRegisterRowColorCommand = 10429;
inline constexpr UINT kRegisterSetPasswordCommand = 10431;
inline constexpr UINT kRegisterSecurityCommand = 10432;
inline constexpr UINT kRegisterChangePasswordCommand = 10433;
inline constexpr UINT kFindResultsDoneCommand = 10434;
// Details, Find and Edit lie outside the run of register commands above. The gaps around them hold
// commands of other screens, such as 10440 of account info and 10453 of reconcile setup, so a
// range from 10405 to 10456 is not the register's alone.
inline constexpr UINT kRegisterDetailsCommand = 10445;
inline constexpr UINT kRegisterFindCommand = 10446;
inline constexpr UINT kRegisterEditCommand = 10456;
// Sent by nothing; acts as Details.
inline constexpr UINT kRegisterDetailsAltCommand = 125;

// The row menu.
inline constexpr UINT kRowMenuEditCommand = 40000;
// Commands and texts keep one order, Edit, Purge, Delete, so the text is the command less 40000
// plus 10670: 40001 goes with 10671. As 16-bit command words these numbers fit only unsigned; a
// signed short would turn 40000 into -25536.
inline constexpr UINT kRowMenuPurgeCommand = 40001;
inline constexpr UINT kRowMenuDeleteCommand = 40002;
inline constexpr UINT kRowMenuEditTextId = 10670;
inline constexpr UINT kRowMenuPurgeTextId = 10671;
inline constexpr UINT kRowMenuDeleteTextId = 10672;

// The buttons of the bar, left to right: house, plus sign, pie chart,
// piggy bank, calendar, check mark, gear wheel, globe.
inline constexpr UINT kRegisterButtonIds[] = {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007};
// Has to match the array above. The ids there run without a hole, so a button's position is its id
// less 2000: the gear wheel, 2006, is at index 6. The home bar has no such rule.
inline constexpr int kRegisterButtonCount = 8;
inline constexpr UINT kRegisterCloseButton = 2000;
inline constexpr UINT kRegisterNewButton = 2001;
inline constexpr UINT kRegisterReportsButton = 2002;
inline constexpr UINT kRegisterBudgetsButton = 2003;
inline constexpr UINT kRegisterUpcomingButton = 2004;
inline constexpr UINT kRegisterReconcileButton = 2005;
inline constexpr UINT kRegisterPreferencesButton = 2006;
inline constexpr UINT kRegisterGoOnlineButton = 2007;

// Messages to the user.
inline constexpr UINT kReviewDownloadsTextId = 10673;
inline constexpr UINT kNotOnlineTextId = 10674;
inline constexpr UINT kReviewImportsTextId = 10774;
// This question and the next are separate strings from kTxnDeleteQuestionId and
// kTxnPurgeQuestionId of the transaction editor, so a change of wording has to be made in both
// pairs.
inline constexpr UINT kDeleteQuestionId = 10732;
inline constexpr UINT kPurgeQuestionId = 10733;
inline constexpr UINT kSplitCounterpartTextId = 10786;
inline constexpr UINT kNothingNewTextId = 10617;
inline constexpr UINT kOnlineSummaryCaptionId = 10612;

// Edit accounts.
inline constexpr UINT kEditAccountsMenuId = 10032;
inline constexpr UINT kEditAccountsNewCommand = 10400;
inline constexpr UINT kEditAccountsEditCommand = 10401;
inline constexpr UINT kEditAccountsDoneCommand = 10403;
inline constexpr UINT kEditAccountsDeleteCommand = 10435;
inline constexpr UINT kEditAccountsTitleId = 10054;
inline constexpr UINT kEditAccountsColumnId = 10056;
// Shared with the list editors, as is kSelectItemTextId, so neither wording may speak of accounts
// alone.
inline constexpr UINT kConfirmDeleteTextId = 10111;
inline constexpr UINT kSelectItemTextId = 10112;
// The texts for an empty list and for a wrong index come in pairs: accounts 10113 and 10114,
// classes 10115 and 10116, payees 10117 and 10118, transaction types 10121 and 10122. The two
// account name messages fill the jump before the types, so steps of two do not reach every pair.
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
// Disabled comes first, so a flag of 0 or 1 added to this id picks the fitting text: 1 gives
// 10070, enabled.
inline constexpr UINT kOnlineDisabledTextId = 10069;
inline constexpr UINT kOnlineEnabledTextId = 10070;
inline constexpr UINT kEnterAccountNameTextId = 10119;
inline constexpr UINT kAccountExistsTextId = 10120;
inline constexpr UINT kNegativeBalanceQuestionId = 10669;
inline constexpr UINT kInvalidNameCharactersTextId = 10787;
inline constexpr UINT kRenameFailedTextId = 10810;
inline constexpr UINT kOnlineWithoutInstitutionTextId = 10861;

// Import accounts.
inline constexpr UINT kImportAccountsMenuId = 10681;
inline constexpr UINT kImportNowCommand = 10683;
// The same number as the string kSyncRefreshTextId, but used as a command. Import Now is 10683, so
// the two choices of this menu are not neighbours.
inline constexpr UINT kImportLaterCommand = 10789;
inline constexpr UINT kImportAccountsTitleId = 10682;
inline constexpr UINT kImportExistingNameTextId = 10776;
inline constexpr UINT kImportedTextId = 10777;
inline constexpr UINT kImportEnterNameTextId = 10780;
inline constexpr UINT kImportFileKeptTextId = 10811;
inline constexpr UINT kImportTargetNotSavedTextId = 10812;
inline constexpr UINT kImportDoesNotFitTextId = 10818;

// Split transaction, split line and currency conversion.
inline constexpr UINT kSplitMenuId = 10499;
inline constexpr UINT kSplitDoneCommand = 10501;
inline constexpr UINT kSplitEditCommand = 10503;
inline constexpr UINT kSplitClearCommand = 10505;
inline constexpr UINT kSplitAdjustCommand = 10507;
inline constexpr UINT kSplitTitleId = 10184;
inline constexpr UINT kSplitCategoryColumnId = 10185;  // then Class, Memo and Amount to 10188
inline constexpr UINT kSplitsTotalLabelId = 10189;
inline constexpr UINT kRemainderLabelId = 10190;
inline constexpr UINT kTransactionTotalLabelId = 10191;
inline constexpr UINT kSplitLineTitleId = 10192;
// These four run Category, Class, Amount, Memo, while the columns from kSplitCategoryColumnId run
// Category, Class, Memo, Amount. An offset of 2 is Amount here (10178) and Memo there (10187), so
// the two sets need separate indexing.
inline constexpr UINT kCategoryFieldLabelId = 10176;
inline constexpr UINT kClassFieldLabelId = 10177;
inline constexpr UINT kAmountFieldLabelId = 10178;
inline constexpr UINT kMemoFieldLabelId = 10179;
inline constexpr UINT kConvertMenuId = 10545;
inline constexpr UINT kConvertDoneCommand = 10539;
inline constexpr UINT kConvertCalculateCommand = 10541;
inline constexpr UINT kConvertCancelCommand = 10543;
inline constexpr UINT kConvertTitleId = 10338;

// Progress window.
inline constexpr UINT kProgressMenuId = 10245;
inline constexpr UINT kProgressCancelCommand = 10518;
inline constexpr UINT kProgressBitmapId = 10247;
inline constexpr UINT kOnlineProgressTitleStringId = 10610;
inline constexpr UINT kDownloadingStringId = 10702;

// Password prompt.
inline constexpr UINT kPasswordPromptMenuId = 10667;
inline constexpr UINT kPasswordDoneCommand = 10667;
inline constexpr UINT kPasswordCancelCommand = 10668;
inline constexpr UINT kEnterPasswordMessageStringId = 10709;
inline constexpr UINT kOnlinePasswordTitleStringId = 10734;
inline constexpr UINT kEnterPasswordLabelStringId = 10735;

// Error messages.
inline constexpr UINT kOfxErrorCaptionStringId = 10775;
// Online errors of the program's own codes.
inline constexpr UINT kAnswerTooLargeTextId = 10891;
inline constexpr UINT kOtherAccountStatementTextId = 10892;
inline constexpr UINT kOtherCurrencyStatementTextId = 10893;
// The order here is not that of the numbers: 10899 stands before 10896. The text of an error has
// to be picked by name, not by its place in the list.
inline constexpr UINT kStorageFullTextId = 10899;
inline constexpr UINT kStatementAccountFullTextId = 10896;
inline constexpr UINT kServerNotVerifiedTextId = 10897;
inline constexpr UINT kServerFailedTextId = 10898;
inline constexpr UINT kConnectionClosedTextId = 10900;

// Online setup, Select Bank, Select Account and Edit Account.
inline constexpr UINT kOnlineSetupMenuId = 10322;
// The commands of this screen are the even numbers from 10526 to 10534. Between them, 10529 and
// 10531 are Record and its Cancel in the transaction editor, so a range test would mix the two
// screens.
inline constexpr UINT kOnlineSetupDoneCommand = 10526;
inline constexpr UINT kOnlineSetupSelectBankCommand = 10528;
inline constexpr UINT kOnlineSetupSelectAccountCommand = 10530;
inline constexpr UINT kOnlineSetupSetPasswordCommand = 10532;
inline constexpr UINT kOnlineSetupCancelCommand = 10534;
inline constexpr UINT kOnlineSetupTitleId = 10611;
inline constexpr UINT kEnableAccessTextId = 10703;
inline constexpr UINT kBankRowLabelId = 10704;
inline constexpr UINT kCustomerIdRowLabelId = 10705;
inline constexpr UINT kPasswordRowLabelId = 10706;
inline constexpr UINT kWillPromptTextId = 10707;
inline constexpr UINT kAccountRowLabelId = 10708;
inline constexpr UINT kSelectItemPlaceholderId = 10791;
inline constexpr UINT kSelectBankTextId = 10710;
inline constexpr UINT kEnterCustomerIdTextId = 10711;
inline constexpr UINT kAssignAccountTextId = 10712;
inline constexpr UINT kChooseMenuId = 10243;
inline constexpr UINT kChooseDoneCommand = 10546;
inline constexpr UINT kChooseCancelCommand = 10548;
inline constexpr UINT kSelectBankTitleId = 10615;
inline constexpr UINT kBankNameColumnId = 10731;
inline constexpr UINT kSelectAccountTitleId = 10613;
inline constexpr UINT kAccountTypeColumnId = 10729;
inline constexpr UINT kAccountNumberColumnId = 10730;
inline constexpr UINT kAccountInUseTextId = 10725;
inline constexpr UINT kEditOnlineAccountTitleId = 10614;
inline constexpr UINT kOnlineTypeLabelId = 10726;
inline constexpr UINT kOnlineAccountNumberLabelId = 10727;
inline constexpr UINT kRoutingNumberLabelId = 10728;
inline constexpr UINT kEmptyAccountNumberTextId = 10723;
inline constexpr UINT kRoutingNumberLengthTextId = 10724;

// List editors: menus and commands (10111 and 10112 as for edit accounts).
inline constexpr UINT kListEditorMenuId = 10005;
inline constexpr UINT kListDoneCommand = 10396;
inline constexpr UINT kListNewCommand = 10390;
inline constexpr UINT kListEditCommand = 10391;
inline constexpr UINT kListDeleteCommand = 10392;
// Currencies have a menu of their own, with a command to set the base currency besides the usual
// four. Those four are numbered anew as well, Done being 10476 against 10396, so code common to
// the list editors has to know both sets.
inline constexpr UINT kCurrencyEditorMenuId = 10475;
inline constexpr UINT kCurrencyDoneCommand = 10476;
inline constexpr UINT kCurrencyNewCommand = 10477;
inline constexpr UINT kCurrencyEditCommand = 10479;
inline constexpr UINT kCurrencyDeleteCommand = 10481;
inline constexpr UINT kCurrencySetBaseCommand = 10483;

// List editors: texts.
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
// Deposit is 10090 and Withdrawal 10092, so the pair cannot be read as a first id plus 0 or 1.
inline constexpr UINT kDepositTextId = 10090;
inline constexpr UINT kWithdrawalTextId = 10092;
inline constexpr UINT kNoClassesTextId = 10115;
inline constexpr UINT kWrongClassIndexTextId = 10116;
inline constexpr UINT kNoPayeesTextId = 10117;
inline constexpr UINT kWrongPayeeIndexTextId = 10118;
inline constexpr UINT kNoTransactionTypesTextId = 10121;
inline constexpr UINT kWrongTransactionTypeIndexTextId = 10122;
inline constexpr UINT kBuiltInTypeTextId = 10123;
inline constexpr UINT kDeleteBaseCurrencyTextId = 10316;
inline constexpr UINT kDeleteParentCategoryTextId = 10319;
inline constexpr UINT kNoItemsTextId = 10340;
inline constexpr UINT kSelectAnItemTextId = 10341;
// Frequency names, one a code from 0 ("Once") to 9 ("Annually").
inline constexpr UINT kFirstFrequencyNameId = 10352;
// Also the first code without a name. Code 9 gives 10352 + 9 = 10361; a code of 10 or more has to
// be refused before the sum, or a string outside the names would be asked for.
inline constexpr int kFrequencyCount = 10;
inline constexpr UINT kSetBaseQuestionId = 10652;
inline constexpr UINT kCurrencyInUseTextId = 10820;

// Common add/edit form.
inline constexpr UINT kAddEditMenuId = 10008;
// Categories have a menu id apart from the 10008 of the common form. That one also serves the memo
// view, so an entry added to it appears there too.
inline constexpr UINT kCategoryAddEditMenuId = 10646;
inline constexpr UINT kAddEditDoneCommand = 10398;
inline constexpr UINT kAddEditCancelCommand = 10399;
inline constexpr UINT kAddEditIconCommand = 10644;
// The titles go up by two in the order type, class, payee, category, currency, and the first label
// of each form follows in the same order ten higher: payee has title 10019 and label 10029. The
// even numbers between belong to other things, 10020 being the title of the memo view.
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
// These five stand in another order than the titles above: payee, class, currency, category, type.
// An index that fits the titles picks the wrong message here, since 2 is payee there and currency
// here.
inline constexpr UINT kPayeeExistsTextId = 10663;
inline constexpr UINT kClassExistsTextId = 10664;
inline constexpr UINT kCurrencyExistsTextId = 10665;
inline constexpr UINT kCategoryExistsTextId = 10666;
inline constexpr UINT kTransactionTypeExistsTextId = 10667;
inline constexpr UINT kBaseRateTextId = 10790;
inline constexpr UINT kOwnParentTextId = 10821;
inline constexpr UINT kParentDemotedTextId = 10822;
inline constexpr UINT kCategoryColonTextId = 10823;
inline constexpr UINT kRateAboveZeroTextId = 10824;
inline constexpr UINT kNoFreeCurrencyIdTextId = 10825;
inline constexpr UINT kItemGoneTextId = 10826;

// Icon and colour pickers.
inline constexpr UINT kChooseIconTitleId = 10314;
inline constexpr UINT kChooseColorTitleId = 10680;

// Security screens: set password and unlock, security options, about.
inline constexpr UINT kSetPasswordMenuId = 10601;
inline constexpr UINT kSetPasswordDoneCommand = 10603;
inline constexpr UINT kSetPasswordCancelCommand = 10604;
inline constexpr UINT kSecurityOptionsMenuId = 10602;
inline constexpr UINT kSecurityOptionsOkCommand = 10605;
inline constexpr UINT kSecurityOptionsCancelCommand = 10606;
inline constexpr UINT kUnlockViewMenuId = 10792;
// The unlock view answers to 10793 and the unlock dialog to kUnlockDoneCommand, 10744, so a
// handler written for one does not react to the other's Done.
inline constexpr UINT kUnlockViewDoneCommand = 10793;
inline constexpr UINT kAboutMenuId = kSyncRefreshMenuId;  // OK alone
inline constexpr UINT kAboutOkCommand = kSyncRefreshOkCommand;
inline constexpr UINT kSecurityOptionsTitleId = 10008;
inline constexpr UINT kUnlockViewTitleId = 10009;
inline constexpr UINT kAboutNoticeTextId = 10014;
inline constexpr UINT kAboutVersionTextId = 10125;
inline constexpr UINT kSetPasswordTitleId = 10627;
inline constexpr UINT kOldPasswordLabelId = 10629;
inline constexpr UINT kNewPasswordLabelId = 10630;
inline constexpr UINT kConfirmPasswordLabelId = 10631;
inline constexpr UINT kPasswordMismatchTextId = 10657;
inline constexpr UINT kPasswordChangeRefusedTextId = 10658;
inline constexpr UINT kOldPasswordWrongTextId = 10659;
inline constexpr UINT kPasswordWriteFailedTextId = 10660;
inline constexpr UINT kPasswordCharactersTextId = 10662;
inline constexpr UINT kPasswordRuleTextId = 10788;
inline constexpr UINT kLockOnExitLabelId = 10632;
inline constexpr UINT kDataNotReadTextId = 10797;
inline constexpr UINT kSettingsUnreadableTextId = 10870;
inline constexpr UINT kDataNotSavedTextId = 10871;
inline constexpr UINT kSyncNotSavedTextId = 10872;
inline constexpr UINT kAccountFullTextId = 10873;
// What kDataNotReadTextId, kDataNotSavedTextId, kSyncNotSavedTextId and
// kSettingsUnreadableTextId say when the cause is known.
inline constexpr UINT kDataNotWrittenFullTextId = 10831;
// The known causes differ from group to group. Data not written has full, read-only and marker;
// data not saved has read-only and marker; settings have full, read-only and held. A cause without
// a text in its group leaves only the general message, and no fixed offset leads from one group to
// the next.
inline constexpr UINT kDataNotWrittenReadOnlyTextId = 10832;
inline constexpr UINT kDataNotWrittenMarkerTextId = 10833;
inline constexpr UINT kDataNotSavedReadOnlyTextId = 10834;
inline constexpr UINT kDataNotSavedMarkerTextId = 10835;
inline constexpr UINT kSettingsNotWrittenFullTextId = 10836;
inline constexpr UINT kSettingsNotWrittenReadOnlyTextId = 10837;
inline constexpr UINT kSettingsHeldTextId = 10941;
// What kImportTargetNotSavedTextId and kPasswordWriteFailedTextId say when
// the cause is known.
inline constexpr UINT kImportNotSavedFullTextId = 10942;
// Imports and the password have texts for two causes, full and then read-only in both pairs: 10942
// and 10943, 10944 and 10945.
inline constexpr UINT kImportNotSavedReadOnlyTextId = 10943;
inline constexpr UINT kPasswordNotWrittenFullTextId = 10944;
inline constexpr UINT kPasswordNotWrittenReadOnlyTextId = 10945;
// Font view.
inline constexpr UINT kFontTitleId = 10094;
inline constexpr UINT kFontFaceLabelId = 10095;
inline constexpr UINT kFontSizeLabelId = 10096;
inline constexpr UINT kFontStyleLabelId = 10097;
// Bold is 10098 and Italic 10100, with 10099 left out, so the four styles cannot be indexed from
// Bold.
inline constexpr UINT kFontBoldTextId = 10098;
inline constexpr UINT kFontItalicTextId = 10100;
inline constexpr UINT kFontStrikethroughTextId = 10101;
inline constexpr UINT kFontUnderlinedTextId = 10102;
// Register preferences.
inline constexpr UINT kPreferencesMenuId = 10533;
inline constexpr UINT kPreferencesOkCommand = 10535;
inline constexpr UINT kPreferencesCancelCommand = 10537;
inline constexpr UINT kShowDecimalsTextId = 10209;
inline constexpr UINT kShowYearTextId = 10210;
inline constexpr UINT kShowFieldsLabelId = 10211;
// Nine boxes, index 0 to 8. Index 9 would give 10221, which is kRegisterPreferencesLabelId, and
// the memo box stands outside the run at 10279.
inline constexpr UINT kFirstColumnBoxTextId = 10212;  // "Cleared", then one a step to 10220 "Balance"
inline constexpr UINT kRegisterPreferencesLabelId = 10221;
inline constexpr UINT kMemoBoxTextId = 10279;
inline constexpr UINT kNoColumnTextId = 10633;
inline constexpr UINT kPreferencesCaptionId = 10634;

// Reconcile setup and reconcile.
inline constexpr UINT kAdjustBalanceMenuId = 10051;
// The five menus from kAdjustBalanceMenuId to kTransferMenuId take the odd numbers 10051 to 10059.
// Even numbers between them are strings, such as 10054, the title of Edit Accounts.
inline constexpr UINT kPurgeMenuId = 10053;
inline constexpr UINT kReconcileMenuId = 10055;
inline constexpr UINT kReconcileSetupMenuId = 10057;
inline constexpr UINT kTransferMenuId = 10059;
inline constexpr UINT kReconcileSetupContinueCommand = 10453;
inline constexpr UINT kReconcileSetupCancelCommand = 10455;
inline constexpr UINT kReconcileDoneCommand = 10461;
inline constexpr UINT kReconcileAllCommand = 10463;
inline constexpr UINT kReconcileNoneCommand = 10464;
inline constexpr UINT kReconcileCancelCommand = 10465;
inline constexpr UINT kReconcileSetupTitleId = 10130;
inline constexpr UINT kStatementPromptId = 10131;
inline constexpr UINT kBeginningBalanceLabelId = 10132;
inline constexpr UINT kEndingBalanceLabelId = 10133;
inline constexpr UINT kClosingDateLabelId = 10134;
inline constexpr UINT kReconcileTitleId = 10135;
// Type, Payee and Amount are 10137 to 10139. The next number is already kDifferenceLabelId, so a
// fifth column could not simply extend the run.
inline constexpr UINT kReconcileDateHeadingId = 10136;  // then Type, Payee, Amount
inline constexpr UINT kDifferenceLabelId = 10140;
inline constexpr UINT kDifferenceZeroTextId = 10141;
inline constexpr UINT kAccountOffQuestionId = 10142;
inline constexpr UINT kReconciledTextId = 10143;
inline constexpr UINT kEndingBalanceInvalidTextId = 10162;
// Purge transactions.
inline constexpr UINT kPurgeConfirmCommand = 10466;
inline constexpr UINT kPurgeCancelCommand = 10467;
inline constexpr UINT kPurgeTitleId = 10145;
inline constexpr UINT kPurgeBeforeTextId = 10146;
inline constexpr UINT kPurgeClearedTextId = 10147;
inline constexpr UINT kPurgeReconciledTextId = 10148;
inline constexpr UINT kPurgeWarningId = 10149;
// Transfer funds.
inline constexpr UINT kTransferOkCommand = 10470;
inline constexpr UINT kTransferCancelCommand = 10471;
inline constexpr UINT kTransferTitleId = 10150;
// From, Amount, To and Cleared are 10152 to 10155. Amount stands between the two accounts, so To
// is this id plus 3, not plus 2.
inline constexpr UINT kTransferDateLabelId = 10151;  // then From, Amount, To, Cleared
inline constexpr UINT kSameAccountTextId = 10288;
// Adjust ending balance.
inline constexpr UINT kAdjustOkCommand = 10472;
inline constexpr UINT kAdjustCancelCommand = 10473;
inline constexpr UINT kAdjustTitleId = 10157;
inline constexpr UINT kNewBalanceLabelId = 10158;
// Balance is 10159 and Cleared 10160, so here, unlike at kBalanceKindCurrentTextId, adding 0 or 1
// picks the text.
inline constexpr UINT kAdjustBalanceKindId = 10159;  // "Balance", then "Cleared"

// Transaction editor.
inline constexpr UINT kTxnDetailsMenuId = 10485;
// Five menus, for details, edit, new, upcoming and scheduled, stand against nine titles below.
// Several forms therefore share a menu, and the menu does not tell which form is open.
inline constexpr UINT kTxnEditMenuId = 10489;
inline constexpr UINT kTxnNewMenuId = 10511;
inline constexpr UINT kTxnUpcomingMenuId = 10527;
inline constexpr UINT kTxnScheduledMenuId = 10742;
inline constexpr UINT kTxnDoneCommand = 10487;
inline constexpr UINT kTxnCancelCommand = 10497;
// There are two convert commands, this one and kTxnScheduledConvertCommand, 10692, so both numbers
// have to lead to the conversion.
inline constexpr UINT kTxnConvertCommand = 10450;
inline constexpr UINT kTxnPurgeCommand = 10491;
inline constexpr UINT kTxnDeleteCommand = 10493;
inline constexpr UINT kTxnRecordCommand = 10529;
inline constexpr UINT kTxnRecordCancelCommand = 10531;
inline constexpr UINT kTxnScheduledConvertCommand = 10692;
inline constexpr UINT kTxnSplitCommand = 10495;  // in no menu
inline constexpr UINT kTxnDetailsTitleId = 10172;
inline constexpr UINT kTxnNewTitleId = 10182;
inline constexpr UINT kTxnEditTitleId = 10183;
inline constexpr UINT kTxnUpcomingTitleId = 10755;
inline constexpr UINT kTxnNewScheduledTitleId = 10750;
inline constexpr UINT kTxnEditScheduledTitleId = 10749;
inline constexpr UINT kTxnReportTitleId = 10751;
inline constexpr UINT kTxnReviewTitleId = 10752;
inline constexpr UINT kTxnBudgetTitleId = 10754;
inline constexpr UINT kTxnDateLabelId = 10173;
inline constexpr UINT kTxnTypeLabelId = 10174;
inline constexpr UINT kTxnPayeeLabelId = 10175;
// 10176, 10177 and 10178 are the strings already named kCategoryFieldLabelId, kClassFieldLabelId
// and kAmountFieldLabelId for the split line, so a new wording shows in both forms. The number
// left out of this run, 10179, is kMemoFieldLabelId.
inline constexpr UINT kTxnCategoryLabelId = 10176;
inline constexpr UINT kTxnClassLabelId = 10177;
inline constexpr UINT kTxnAmountLabelId = 10178;
inline constexpr UINT kTxnStateLabelId = 10180;
inline constexpr UINT kTxnAccountNameLabelId = 10181;
// The states run Reconciled, Cleared, Void, Uncleared from 10280 to 10283. A state code may be
// added to this id only if it counts in that same order.
inline constexpr UINT kTxnReconciledTextId = 10280;
inline constexpr UINT kTxnClearedTextId = 10281;
inline constexpr UINT kTxnVoidTextId = 10282;
inline constexpr UINT kTxnUnclearedTextId = 10283;
inline constexpr UINT kTxnEditPayeeEntryId = 10783;
inline constexpr UINT kTxnEditCategoryEntryId = 10784;
inline constexpr UINT kTxnEditClassEntryId = 10785;
inline constexpr UINT kTxnPurgeQuestionId = 10285;
inline constexpr UINT kTxnDeleteQuestionId = 10287;
inline constexpr UINT kTxnReconciledQuestionId = 10651;
inline constexpr UINT kTxnNeedAccountTextId = 10668;
// The memo view (menu 10008: Done, Cancel).
inline constexpr UINT kMemoTitleId = 10020;

// ------------------------------------- menus of the report and review screens
// Their texts and other ids are in the screen groups' own headers.
// Report table.
inline constexpr UINT kReportMenuId = 10230;
inline constexpr UINT kReportDefineCommand = 10562;
inline constexpr UINT kReportChartsCommand = 10564;
inline constexpr UINT kReportDoneCommand = 10568;
inline constexpr UINT kReportPreferencesCommand = 10590;
inline constexpr UINT kReportFontCommand = 10592;
// Each of these screens has a row colour command of its own: register 10429, budgets 10468,
// details 10598, report table 10607. Code shared between them has to accept all four and still
// know whose setting to change.
inline constexpr UINT kReportRowColorCommand = 10607;

// Pie chart.
inline constexpr UINT kChartMenuId = 10232;
// List View takes 10572 and Expenses 10573, so Expenses is this id plus 3, not plus 1.
inline constexpr UINT kChartIncomesCommand = 10570;
inline constexpr UINT kChartListViewCommand = 10572;
inline constexpr UINT kChartExpensesCommand = 10573;
inline constexpr UINT kChartDoneCommand = 10576;
inline constexpr UINT kChartDefineCommand = 10578;
inline constexpr UINT kChartPreferencesCommand = 10651;

// Report and budget details.
inline constexpr UINT kDetailsMenuId = 10320;
// One menu and one set of commands serve report details and budget details, views 55 and 64, so
// the command alone does not say whose font or row colour is meant.
inline constexpr UINT kDetailsFontCommand = 10594;
inline constexpr UINT kDetailsRowColorCommand = 10598;
inline constexpr UINT kDetailsDoneCommand = 10600;
inline constexpr UINT kDetailsPreferencesCommand = 10596;  // in no menu

// Budgets.
inline constexpr UINT kBudgetMenuId = 10234;
inline constexpr UINT kBudgetRowColorCommand = 10468;
inline constexpr UINT kBudgetDefineCommand = 10580;
inline constexpr UINT kBudgetFontCommand = 10582;
inline constexpr UINT kBudgetPreferenceCommand = 10585;
inline constexpr UINT kBudgetDoneCommand = 10588;

// Online summary.
inline constexpr UINT kOnlineSummaryMenuId = 10239;
inline constexpr UINT kSummaryReviewCommand = 10555;
inline constexpr UINT kSummaryAcceptAllCommand = 10550;
inline constexpr UINT kSummaryReviewLaterCommand = 10552;

// Review of waiting transactions.
inline constexpr UINT kReviewMenuId = 10237;
inline constexpr UINT kReviewAcceptCommand = 10536;
inline constexpr UINT kReviewAcceptAllCommand = 10538;
// The review commands from Accept to Close are the even numbers 10536 to 10544. The odd ones
// between belong to other screens: 10537 cancels the register preferences, and 10539, 10541 and
// 10543 are those of the currency conversion.
inline constexpr UINT kReviewChangeMatchCommand = 10540;
inline constexpr UINT kReviewEditCommand = 10542;
inline constexpr UINT kReviewCloseCommand = 10544;
inline constexpr UINT kReviewNextCommand = 10560;
// Prev is one above Next, against the direction of the step: the id less 10560 gives 0 for Next
// and 1 for Prev.
inline constexpr UINT kReviewPrevCommand = 10561;
