// Paths of tag names in OFX responses and profiles: names separated by NUL
// and ended by an empty name.
#pragma once

namespace finlet::ofx_path {

// Each literal writes its last NUL out and the compiler adds another, which is the empty name that
// ends the path: DTPROFUP takes ten bytes, eight letters and two NULs. Without the written one, a
// walk would run past the array. This path and the next start inside a PROFRS.
inline constexpr char kSignonInfo[] = "SIGNONINFOLIST\0SIGNONINFO\0";
inline constexpr char kProfileDate[] = "DTPROFUP\0";
// These start below the OFX element. The V1 and V2 forms differ in the name of the message set and
// in nothing beneath it.
inline constexpr char kSignonCodeV1[] = "SIGNONMSGSRSV1\0SONRS\0STATUS\0CODE\0";
inline constexpr char kSignonCodeV2[] = "SIGNONMSGSRSV2\0SONRS\0STATUS\0CODE\0";
inline constexpr char kSonrsV1[] = "SIGNONMSGSRSV1\0SONRS\0";
inline constexpr char kSonrsV2[] = "SIGNONMSGSRSV2\0SONRS\0";
// Relative to any aggregate that holds a STATUS, a SONRS as well as a STMTTRNRS: kStatusCode
// applied below kSonrsV1 reaches the same element as kSignonCodeV1.
inline constexpr char kStatusCode[] = "STATUS\0CODE\0";
inline constexpr char kStatusMessage[] = "STATUS\0MESSAGE\0";
inline constexpr char kStatusSeverity[] = "STATUS\0SEVERITY\0";

// Start inside a PROFRS. Every message set has a URL of its own, so one bank may serve statements
// and sign-up from different hosts.
inline constexpr char kProfileUrl[] = "MSGSETLIST\0PROFMSGSET\0PROFMSGSETV1\0MSGSETCORE\0URL\0";
inline constexpr char kSignonUrl[] = "MSGSETLIST\0SIGNONMSGSET\0SIGNONMSGSETV1\0MSGSETCORE\0URL\0";
inline constexpr char kSignupUrl[] = "MSGSETLIST\0SIGNUPMSGSET\0SIGNUPMSGSETV1\0MSGSETCORE\0URL\0";
inline constexpr char kBankUrl[] = "MSGSETLIST\0BANKMSGSET\0BANKMSGSETV1\0MSGSETCORE\0URL\0";
inline constexpr char kCreditCardUrl[] =
    "MSGSETLIST\0CREDITCARDMSGSET\0CREDITCARDMSGSETV1\0MSGSETCORE\0URL\0";

// A transaction path stops at the wrapper, because the STATUS lies there, beside the aggregate
// with the data. The aggregate paths go on from that wrapper.
inline constexpr char kProfileTransaction[] = "PROFMSGSRSV1\0PROFTRNRS\0";
inline constexpr char kProfileAggregate[] = "PROFRS\0";
inline constexpr char kPinChangeTransaction[] = "SIGNONMSGSRSV1\0PINCHTRNRS\0";
inline constexpr char kAccountInfoTransaction[] = "SIGNUPMSGSRSV1\0ACCTINFOTRNRS\0";
inline constexpr char kAccountInfoAggregate[] = "ACCTINFORS\0";

// Below a BANKACCTINFO or CCACCTINFO.
inline constexpr char kServiceStatus[] = "SVCSTATUS\0";
inline constexpr char kTransactionDownload[] = "SUPTXDL\0";
inline constexpr char kBankAccountFrom[] = "BANKACCTFROM\0";
inline constexpr char kCardAccountId[] = "CCACCTFROM\0ACCTID\0";

// Below a BANKACCTFROM or CCACCTFROM.
inline constexpr char kBankId[] = "BANKID\0";
inline constexpr char kAccountId[] = "ACCTID\0";
inline constexpr char kAccountType[] = "ACCTTYPE\0";

inline constexpr char kBankStatementV1[] = "BANKMSGSRSV1\0STMTTRNRS\0";
inline constexpr char kBankStatementV2[] = "BANKMSGSRSV2\0STMTTRNRS\0";
inline constexpr char kCardStatementV1[] = "CREDITCARDMSGSRSV1\0CCSTMTTRNRS\0";
inline constexpr char kCardStatementV2[] = "CREDITCARDMSGSRSV2\0CCSTMTTRNRS\0";

// Below a STMTRS or CCSTMTRS.
inline constexpr char kStatementCurrency[] = "CURDEF\0";
inline constexpr char kLedgerBalanceAmount[] = "LEDGERBAL\0BALAMT\0";
// Below a BANKTRANLIST.
inline constexpr char kTransactionListEnd[] = "DTEND\0";

// Below a STMTTRN.
inline constexpr char kUserDate[] = "DTUSER\0";
inline constexpr char kPostedDate[] = "DTPOSTED\0";
inline constexpr char kTransactionAmount[] = "TRNAMT\0";
inline constexpr char kTransactionType[] = "TRNTYPE\0";
inline constexpr char kCheckNumber[] = "CHECKNUM\0";
// A payee is either a plain NAME or a PAYEE aggregate with a NAME inside, hence two paths.
inline constexpr char kPayeeText[] = "NAME\0";
inline constexpr char kPayeeAggregateName[] = "PAYEE\0NAME\0";
inline constexpr char kMemo[] = "MEMO\0";
inline constexpr char kFitId[] = "FITID\0";
inline constexpr char kTransactionCurrency[] = "CURRENCY\0";
// Goes one level further than the path above, from the aggregate to the rate in it.
inline constexpr char kTransactionCurrencyRate[] = "CURRENCY\0CURRATE\0";

// Below a SIGNONINFO of a profile.
inline constexpr char kPinChange[] = "PINCH\0";
inline constexpr char kPasswordMinLength[] = "MIN\0";
inline constexpr char kPasswordMaxLength[] = "MAX\0";
inline constexpr char kPasswordCharacters[] = "CHARTYPE\0";
inline constexpr char kPasswordCaseSensitive[] = "CASESEN\0";
inline constexpr char kPasswordSpecials[] = "SPECIAL\0";
inline constexpr char kPasswordSpaces[] = "SPACES\0";

}  // namespace finlet::ofx_path
