// Statement downloads through the institution entry against the local OFX
// and FI-directory servers, imported into an account's register.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "CCurrencyItem.h"
#include "CCurrencyList.h"
#include "CFiItem.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "testing/KVOnlineTestSupport.h"
#include "testing/KVRegisterChecks.h"

using finlet::test::OfxTestServer;
using platform::test::ServerReply;

// Memory running out while a statement is imported: when armed, the n-th
// allocation of one size on the arming thread fails.
namespace {
std::atomic<std::size_t> g_failingSize{0};
std::atomic<int> g_allocationsBeforeFailure{0};
std::thread::id g_failingThread;

void ArmAllocationFailure(std::size_t size, int allocationsBefore) {
  g_failingThread = std::this_thread::get_id();
  g_allocationsBeforeFailure = allocationsBefore;
  g_failingSize = size;
}
}  // namespace

// Every plain form of new and delete is replaced, so that all of them pair
// malloc with free.
void* operator new(std::size_t size) {
  if (size == g_failingSize.load() && std::this_thread::get_id() == g_failingThread &&
      g_allocationsBeforeFailure.fetch_sub(1) == 0) {
    g_failingSize = 0;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

constexpr char kEndDate[] = "20240305120000";

// The bank statement of the exchanges folder as a credit-card statement.
std::string CardStatement() {
  std::string text = OfxTestServer::Exchange("statement.ofx");
  const std::pair<const char*, const char*> edits[] = {
      {"<BANKMSGSRSV1><STMTTRNRS>", "<CREDITCARDMSGSRSV1><CCSTMTTRNRS>"},
      {"<STMTRS>", "<CCSTMTRS>"},
      {"<BANKACCTFROM><BANKID>121000248<ACCTID>1234567890<ACCTTYPE>CHECKING</BANKACCTFROM>",
       "<CCACCTFROM><ACCTID>4111000011112222</CCACCTFROM>"},
      {"</STMTRS></STMTTRNRS></BANKMSGSRSV1>", "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1>"},
  };
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << from;
    else text.replace(at, std::string(from).size(), to);
  }
  return text;
}

// The statement response of another account of the same bank.
constexpr char kOtherAccountsResponse[] =
    "<STMTTRNRS><TRNUID>3<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD"
    "<BANKACCTFROM><BANKID>121000248<ACCTID>555001<ACCTTYPE>SAVINGS</BANKACCTFROM>"
    "<BANKTRANLIST><DTSTART>20240201<DTEND>20240305<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240215"
    "<TRNAMT>7.00<FITID>S1<NAME>Interest</STMTTRN></BANKTRANLIST>"
    "<LEDGERBAL><BALAMT>7.00<DTASOF>20240305</LEDGERBAL></STMTRS></STMTTRNRS>";

class StatementOnline : public OnlineTest {
 protected:
  StatementOnline() {
    CCurrencyList* currencies = nullptr;
    data.GetCurrencyList(&currencies);
    auto* dollar = new CCurrencyItem();
    dollar->SetId(1);
    dollar->SetName("$");
    currencies->Add(dollar);
    SetUpOnline(checking, 0, "1234567890");
    SetUpOnline(card, 3, "4111000011112222");
  }

  void SetUpOnline(CKVAccount& account, std::uint8_t type, const char* number) {
    account.SetType(type);
    account.SetCurrencyId(1);
    account.SetCustomerId("user");
    account.SetBankId("121000248");
    account.SetAccountNumber(number);
    account.SetFiId(kBankUid);
    account.SetOnline(true);
  }

  // The download list holds what the last download brought (it does not
  // own them, and the accounts of a test come and go).
  int Download(CKVAccount& account) {
    downloads.RemoveAll(true, false);
    return bank.GetStatement(&progress, &account, "pa55word", &downloads);
  }

  std::string Register(const CKVAccount& account) const {
    std::string text;
    for (int i = 0; CTransaction* t = account.GetTransaction(0, i); ++i)
      text += std::string(t->GetFitId()) + " " + std::to_string(t->GetSignedAmount()) + " " +
              t->GetName() + " #" + std::to_string(t->GetCheckNumber()) + "; ";
    return text;
  }

  // A payment of 42.50 to the grocer on 9 February, entered in the checking
  // account; null when it could not be.
  CTransaction* EnterGrocersPayment() {
    auto* grocer = new CTransaction();
    grocer->SetAmount(4250);
    grocer->SetDate(CFinlet::OfxDateTimeToPalmDateTime("20240209"));
    grocer->SetTypeId(kWithdrawalTypeUid);
    grocer->SetPayee("Grocer");
    return checking.InsertTransaction(grocer) == 0 ? grocer : nullptr;
  }

  std::string LastRequest() { return ofx.Http().Requests().back().body; }
  std::size_t StatementRequests() {
    std::size_t count = 0;
    for (const auto& request : ofx.Http().Requests())
      if (OfxTestServer::KindOf(request.body) == Kind::kStatement) ++count;
    return count;
  }

  CKVAccountList data;
  CKVAccount checking{&data};
  CKVAccount card{&data};
  CKVTxnList downloads;
  CFiItem bank{kBankUid, "Test Bank"};
};

TEST_F(StatementOnline, BankStatementGoesIntoAFreshRegister) {
  ASSERT_EQ(Download(checking), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();

  EXPECT_EQ(Register(checking),
            "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ");
  for (int i = 0; CTransaction* t = checking.GetTransaction(0, i); ++i) {
    EXPECT_EQ(t->GetOrigin(), CTransaction::kWaiting);
    EXPECT_TRUE(t->IsClearedOrReconciled());
  }
  EXPECT_EQ(checking.GetTransaction(0, 1)->GetTypeId(), kCheckTypeUid);
  EXPECT_EQ(downloads.GetCount(), 3);
  EXPECT_STREQ(checking.GetLastDownloadDate(), kEndDate);
  // A fresh account takes the ledger balance as its cleared balance.
  EXPECT_EQ(checking.GetClearedBalance(), 235750);
  EXPECT_EQ(checking.GetCurrentBalance(), 235750);
  CheckAccount(checking, "after the download");
  EXPECT_GT(progress.steps, 0);

  // Directory data and a full profile first, then the statement.
  EXPECT_EQ(fidb.Http().Requests().size(), 1u);
  ASSERT_EQ(ofx.Http().Requests().size(), 2u);
  EXPECT_TRUE(Contains(ofx.Http().Requests()[0].body, "<DTPROFUP>19900101"));
  const std::string request = LastRequest();
  EXPECT_TRUE(Contains(request, "<USERID>user<USERPASS>pa55word"));
  EXPECT_TRUE(Contains(request, "<STMTRQ><BANKACCTFROM><BANKID>121000248<ACCTID>1234567890"
                                "<ACCTTYPE>CHECKING</BANKACCTFROM>"));

  // The next download starts at the end date and adds nothing twice.
  ASSERT_EQ(Download(checking), 0);
  EXPECT_TRUE(Contains(LastRequest(), std::string("<DTSTART>") + kEndDate + "<INCLUDE>Y"));
  EXPECT_EQ(checking.GetTransactionCount(0), 3);
  EXPECT_EQ(downloads.GetCount(), 0);
  EXPECT_EQ(checking.GetClearedBalance(), 235750) << "no longer fresh: the ledger is ignored";
}

// New York's zone as the device's; back to the host's at the end.
struct NewYorkTime {
  NewYorkTime() { platform::test::SetTimeZone("EST5EDT,M3.2.0,M11.1.0"); }
  ~NewYorkTime() { platform::test::SetTimeZone(""); }
};

PalmDateTime LocalTime(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                       std::uint16_t hour) {
  return FieldsToPalmDateTime(PalmDateTimeFields{0, 0, hour, day, month, year});
}

// A bank's real answer, whose times carry no zone: they are GMT, stored as
// the device's local time.
TEST_F(StatementOnline, RealStatementInNewYorkStoresTheInstantsItsTimesName) {
  const NewYorkTime zone;
  const std::string real = OfxTestServer::Exchange("../testdata/jseutter+ofxparse/checking.ofx");
  ofx.SetBody(Kind::kStatement, real);
  checking.SetBankId("5472369148");
  checking.SetAccountNumber("1452687~7");
  ASSERT_EQ(Download(checking), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();
  std::string dates;
  for (int i = 0; CTransaction* t = checking.GetTransaction(0, i); ++i)
    dates += std::string(t->GetFitId()) + " " + std::to_string(t->GetDate()) + "; ";
  // 12:00 GMT is 08:00 summer time in New York.
  EXPECT_EQ(dates, "0000486 " + std::to_string(LocalTime(2011, 3, 31, 8)) + "; 0000487 " +
                       std::to_string(LocalTime(2011, 4, 5, 8)) + "; 0000488 " +
                       std::to_string(LocalTime(2011, 4, 7, 8)) + "; ");

  // A date the reader cannot take refuses the statement and is stored as no day.
  CKVAccount other(&data);
  SetUpOnline(other, 0, "1452687~7");
  other.SetBankId("5472369148");
  std::string unreadable = real;
  unreadable.replace(unreadable.find("20110407120000.000"), 18, "201104071200.5");
  ofx.SetBody(Kind::kStatement, unreadable);
  EXPECT_EQ(Download(other), -1);
  EXPECT_EQ(bank.GetLastError(), 54);
  EXPECT_STREQ(bank.GetLastErrorMessage(), "201104071200.5");
  for (int i = 0; CTransaction* t = other.GetTransaction(0, i); ++i)
    EXPECT_NE(t->GetDate(), 0u) << t->GetFitId();
}

// The bank's end date goes back as the next start as the bank wrote it,
// zone and all: a time of 00:00:00 that the register keeps as a day still
// asks from the instant the bank named, so no transaction falls in a gap.
TEST_F(StatementOnline, TheNextStartIsTheInstantTheBanksEndDateNamed) {
  const NewYorkTime zone;
  for (const char* end : {"20240305000000[-8:PST]", "20240305000000", "20240305000000.000[+9:JST]",
                          "20240305120000[-5:EST]"}) {
    SCOPED_TRACE(end);
    CKVAccount account(&data);
    SetUpOnline(account, 0, "1234567890");
    ofx.SetBody(Kind::kStatement, Edited("statement.ofx", "<DTEND>20240305120000", std::string("<DTEND>") + end));
    ASSERT_EQ(Download(account), 0) << bank.GetLastError();
    EXPECT_STREQ(account.GetLastDownloadDate(), end);
    ASSERT_EQ(Download(account), 0) << bank.GetLastError();
    EXPECT_TRUE(Contains(LastRequest(), std::string("<DTSTART>") + end + "<INCLUDE>Y"));
  }
}

TEST_F(StatementOnline, CreditCardStatementAsksWithoutBankIdOrType) {
  ofx.SetBody(Kind::kStatement, CardStatement());
  card.SetOpeningBalance(-5000);
  card.RecalcBalances();
  ASSERT_EQ(Download(card), 0) << bank.GetLastError();
  const std::string request = LastRequest();
  EXPECT_TRUE(Contains(request, "<CREDITCARDMSGSRQV1><CCSTMTTRNRQ>"));
  EXPECT_TRUE(Contains(request, "<CCSTMTRQ><CCACCTFROM><ACCTID>4111000011112222</CCACCTFROM>"));
  EXPECT_FALSE(Contains(request, "<BANKID>"));
  EXPECT_FALSE(Contains(request, "<ACCTTYPE>"));
  EXPECT_EQ(card.GetTransactionCount(0), 3);
  EXPECT_STREQ(card.GetLastDownloadDate(), kEndDate);
  EXPECT_EQ(card.GetCurrentBalance(), -5000 - 4250 - 10000 + 150000)
      << "an opening balance: the ledger balance is not taken";
  CheckAccount(card, "after the card download");
}

// An answer holding a bank and a card statement gives each account its own.
TEST_F(StatementOnline, AnswerWithABankAndACardStatement) {
  const std::string cardAnswer = CardStatement();
  const std::size_t from = cardAnswer.find("<CREDITCARDMSGSRSV1>");
  const std::size_t to = cardAnswer.find("</OFX>");
  ASSERT_NE(from, std::string::npos);
  // The card's transactions are C1 to C3.
  std::string cardResponse = cardAnswer.substr(from, to - from);
  for (std::size_t at = cardResponse.find("<FITID>T"); at != std::string::npos;
       at = cardResponse.find("<FITID>T", at))
    cardResponse[at + 7] = 'C';
  ofx.SetBody(Kind::kStatement,
              Edited("statement.ofx", "</BANKMSGSRSV1>", "</BANKMSGSRSV1>" + cardResponse));
  ASSERT_EQ(Download(card), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();
  ASSERT_EQ(Download(checking), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();
  EXPECT_EQ(Register(card),
            "C1 -4250 Grocery & More #0; C2 -10000 CHECK 1001 #1001; C3 150000 Payroll #0; ");
  EXPECT_EQ(Register(checking),
            "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ");
}

TEST_F(StatementOnline, SavingsAccountAsksForItsType) {
  CKVAccount savings(&data);
  SetUpOnline(savings, 1, "1234567890");
  ASSERT_EQ(Download(savings), 0);
  EXPECT_TRUE(Contains(LastRequest(), "<ACCTID>1234567890<ACCTTYPE>SAVINGS</BANKACCTFROM>"));
}

// A transaction that cannot be imported fails the download with its own
// code and takes back those stored before it; the end date stays, so the
// next download asks for the same days.
TEST_F(StatementOnline, FailedImportIsAFailureAndKeepsNothing) {
  checking.SetLastDownloadDate("20240201");
  // The grocer's 42.50 the bank sends first.
  CTransaction* grocer = EnterGrocersPayment();
  ASSERT_NE(grocer, nullptr);
  ArmAllocationFailure(sizeof(CTransaction), 1);
  EXPECT_EQ(Download(checking), -1);
  g_failingSize = 0;
  EXPECT_EQ(bank.GetLastError(), 51);
  EXPECT_STREQ(bank.GetLastErrorMessage(), "");
  EXPECT_STREQ(checking.GetLastDownloadDate(), "20240201");
  EXPECT_EQ(Register(checking), " -4250 Grocer #0; ");
  EXPECT_TRUE(ItemUid::IsZero(grocer->GetMatchedId())) << "the taken-back download's match is undone";
  EXPECT_EQ(checking.GetMatchedCount(), 0u);
  EXPECT_EQ(downloads.GetCount(), 0);
  EXPECT_EQ(checking.GetCurrentBalance(), -4250);
  CheckAccount(checking, "after the failed import");

  ASSERT_EQ(Download(checking), 0) << "the same days again bring the rest";
  EXPECT_TRUE(Contains(LastRequest(), "<DTSTART>20240201<INCLUDE>Y"));
  EXPECT_EQ(checking.GetTransactionCount(0), 4);
  EXPECT_FALSE(ItemUid::IsZero(grocer->GetMatchedId()));
  EXPECT_STREQ(checking.GetLastDownloadDate(), kEndDate);
}

// A statement of hundreds is made in the record pool: a failure after all
// of them were made (the register's room) takes every one back.
TEST_F(StatementOnline, AFailedImportOfHundredsKeepsNothingAndTheNextOneStoresThemAll) {
  constexpr int kCount = 200;
  std::string list;
  for (int i = 0; i < kCount; ++i)
    list += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>202402" + std::to_string(10 + i % 18) +
            "<TRNAMT>-1.00<FITID>B" + std::to_string(i) + "<NAME>Payee " + std::to_string(i) + "</STMTTRN>";
  std::string statement = OfxTestServer::Exchange("statement.ofx");
  const std::size_t first = statement.find("<STMTTRN>");
  const std::size_t end = statement.find("</BANKTRANLIST>");
  ASSERT_NE(first, std::string::npos);
  statement.replace(first, end - first, list);
  ofx.SetBody(Kind::kStatement, statement);
  checking.SetLastDownloadDate("20240201");
  ASSERT_NE(EnterGrocersPayment(), nullptr);

  ArmAllocationFailure((1 + kCount) * sizeof(CKVItem*), 0);
  EXPECT_EQ(Download(checking), -1);
  g_failingSize = 0;
  EXPECT_EQ(bank.GetLastError(), 51);
  EXPECT_EQ(Register(checking), " -4250 Grocer #0; ");
  EXPECT_EQ(downloads.GetCount(), 0);
  EXPECT_EQ(checking.GetCurrentBalance(), -4250);
  EXPECT_STREQ(checking.GetLastDownloadDate(), "20240201");
  CheckAccount(checking, "after the failed import");

  ASSERT_EQ(Download(checking), 0);
  EXPECT_EQ(checking.GetTransactionCount(0), 1 + kCount);
  EXPECT_EQ(downloads.GetCount(), kCount);
  EXPECT_EQ(checking.GetCurrentBalance(), -4250 - 100 * kCount);
  CheckAccount(checking, "after the download");
}

TEST_F(StatementOnline, FailuresStoreTheCodeAndTextTheScreensShow) {
  const struct {
    const char* what;
    std::string body;
    int code;
    const char* text;
    int imported;
  } cases[] = {
      {"wrong password", Refused(OfxTestServer::Exchange("statement.ofx"), "<SONRS>", 15500,
                                 "Wrong user or password"),
       15500, "Wrong user or password", 0},
      {"unknown account", Refused(OfxTestServer::Exchange("statement.ofx"), "<TRNUID>3", 2003,
                                  "No such account"),
       2003, "No such account", 0},
      {"statement without an end date", Edited("statement.ofx", "<DTEND>20240305120000", ""), 53,
       "", 0},
      {"transaction without an id", Edited("statement.ofx", "<FITID>T3", ""), 53, "", 0},
      {"third transaction without an amount", Edited("statement.ofx", "<TRNAMT>1500.00", ""), 53, "",
       0},
      {"statement of another account", Edited("statement.ofx", "<ACCTID>1234567890", "<ACCTID>1452687~7"),
       CFiItem::kOtherAccountStatement, "1452687~7", 0},
      {"statement of another bank", Edited("statement.ofx", "<BANKID>121000248", "<BANKID>026009593"),
       CFiItem::kOtherAccountStatement, "1234567890", 0},
      {"statement in another currency", Edited("statement.ofx", "<CURDEF>USD", "<CURDEF>EUR"),
       CFiItem::kOtherCurrencyStatement, "EUR $", 0},
      // Nor is one that names no currency taken for one in the account's.
      {"statement without a currency", Edited("statement.ofx", "<CURDEF>USD", ""), 53, "", 0},
      {"a currency after an account left open",
       Edited("statement.ofx",
              "<CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>1234567890<ACCTTYPE>CHECKING</BANKACCTFROM>",
              "<BANKACCTFROM><BANKID>121000248<ACCTID>1234567890<ACCTTYPE>CHECKING<CURDEF>EUR"),
       CFiItem::kOtherCurrencyStatement, "EUR $", 0},
      {"an end date that cannot be read", Edited("statement.ofx", "<DTEND>20240305120000", "<DTEND>2024-03-05"),
       54, "2024-03-05", 0},
      {"an amount that is no number", Edited("statement.ofx", "<TRNAMT>1500.00", "<TRNAMT>$1500.00"),
       54, "$1500.00", 0},
      {"an amount with two decimal marks", Edited("statement.ofx", "<TRNAMT>1500.00", "<TRNAMT>1.500.00"),
       54, "1.500.00", 0},
      // The account file could not hold it, and would no longer load.
      {"an amount past the largest one",
       Edited("statement.ofx", "<TRNAMT>1500.00", "<TRNAMT>12345678901234567890.00"), 54,
       "12345678901234567890.00", 0},
      {"a ledger balance past the largest amount",
       Edited("statement.ofx", "<BALAMT>2357.50", "<BALAMT>-80000000000000000.00"), 54,
       "-80000000000000000.00", 0},
      // Refused once every transaction has been read.
      {"an answer cut off after its transactions",
       Edited("statement.ofx", "<LEDGERBAL><BALAMT>2357.50<DTASOF>20240305</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>", ""),
       54, "", 0},
      {"a ledger balance with a broken end tag", Edited("statement.ofx", "</LEDGERBAL>", "</LEDGERBALANCE>"), 54,
       "/LEDGERBALANCE", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ofx.SetBody(Kind::kStatement, c.body);
    CKVAccount account(&data);
    SetUpOnline(account, 0, "1234567890");
    account.SetLastDownloadDate("20240201");
    EXPECT_EQ(Download(account), -1);
    EXPECT_EQ(bank.GetLastError(), c.code);
    EXPECT_STREQ(bank.GetLastErrorMessage(), c.text);
    EXPECT_EQ(account.GetTransactionCount(0), c.imported);
    EXPECT_EQ(account.GetClearedBalance(), 0);
    EXPECT_STREQ(account.GetLastDownloadDate(), "20240201");
  }
}

// Answers that are taken, each into a fresh account: what the register,
// the cleared balance and the repeat count hold afterwards.
TEST_F(StatementOnline, AnswersAndWhatTheImportStores) {
  const std::string twice = Edited("statement.ofx", "<FITID>T3", "<FITID>T1");
  const struct {
    const char* what;
    std::string body;
    const char* stored;
    std::int64_t cleared;
    std::uint32_t repeated;
  } cases[] = {
      {"a FITID twice in one answer", twice,
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; ", 235750, 1},
      {"a payment with a check number",
       Edited("statement.ofx", "<TRNTYPE>DEBIT<DTPOSTED>20240210", "<TRNTYPE>PAYMENT<CHECKNUM>1044<DTPOSTED>20240210"),
       "T1 -4250 Grocery & More #1044; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 235750, 0},
      {"amounts with more decimals",
       Edited("statement.ofx", "<TRNAMT>-42.50<FITID>T1", "<TRNAMT>-995.4190396554627<FITID>T1"),
       "T1 -99542 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 235750, 0},
      {"a currency in lower case", Edited("statement.ofx", "<CURDEF>USD", "<CURDEF>usd"),
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 235750, 0},
      {"a ledger balance with more decimals",
       Edited("statement.ofx", "<BALAMT>2357.50", "<BALAMT>2607.1664944585727"),
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 260717, 0},
      // The transactions alone give the cleared balance.
      {"an empty ledger balance", Edited("statement.ofx", "<BALAMT>2357.50", "<BALAMT>"),
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 135750, 0},
      {"a ledger balance that is no number", Edited("statement.ofx", "<BALAMT>2357.50", "<BALAMT>N/A"),
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 135750, 0},
      {"another account's statement before the one asked for",
       Edited("statement.ofx", "<BANKMSGSRSV1>", std::string("<BANKMSGSRSV1>") + kOtherAccountsResponse),
       "T1 -4250 Grocery & More #0; T2 -10000 CHECK 1001 #1001; T3 150000 Payroll #0; ", 235750, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ofx.SetBody(Kind::kStatement, c.body);
    CKVAccount account(&data);
    SetUpOnline(account, 0, "1234567890");
    ASSERT_EQ(Download(account), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();
    EXPECT_EQ(Register(account), c.stored);
    EXPECT_EQ(account.GetClearedBalance(), c.cleared);
    EXPECT_EQ(account.GetRepeatedCount(), c.repeated);
    EXPECT_STREQ(account.GetLastDownloadDate(), kEndDate);
    CheckAccount(account, c.what);
  }
}

// What the largest amount a statement may hold leaves in the account is
// what its file keeps and loads again.
TEST_F(StatementOnline, TheLargestAmountsAreStoredAndLoadAgain) {
  std::string body = Edited("statement.ofx", "<TRNAMT>1500.00", "<TRNAMT>72057594037927936.99");
  body.replace(body.find("<TRNAMT>-42.50"), 14, "<TRNAMT>-72057594037927936.994");
  ofx.SetBody(Kind::kStatement, body);
  ASSERT_EQ(Download(checking), 0) << bank.GetLastError() << " " << bank.GetLastErrorMessage();
  const std::string stored = Register(checking);
  EXPECT_EQ(stored, "T1 -7205759403792793699 Grocery & More #0; T2 -10000 CHECK 1001 #1001; "
                    "T3 7205759403792793699 Payroll #0; ");
  ASSERT_EQ(checking.Save("\\Largest.kvd"), 0);
  CKVAccount loaded(&data);
  ASSERT_EQ(loaded.Load("\\Largest.kvd"), 0);
  EXPECT_EQ(Register(loaded), stored);
  EXPECT_EQ(loaded.GetClearedBalance(), checking.GetClearedBalance());
}

TEST_F(StatementOnline, FailuresBeforeTheStatementIsWalked) {
  ofx.SetReply(Kind::kStatement, ServerReply::Http(500, "broken"));
  EXPECT_EQ(Download(checking), -1);
  EXPECT_EQ(bank.GetLastError(), 500);

  UseWorkingServers();
  fidb.SetItemAnswer(ItemAnswer(kBankUid + 1, 9, ofx.Url()));
  const std::size_t requests = ofx.Http().Requests().size();
  EXPECT_EQ(Download(checking), -1);
  EXPECT_EQ(bank.GetLastError(), 54) << "the directory refresh comes first";
  EXPECT_EQ(ofx.Http().Requests().size(), requests) << "no statement asked for";
  EXPECT_EQ(bank.GetStatement(&progress, nullptr, "pa55word", &downloads), -1);
  EXPECT_EQ(bank.GetLastError(), 87);
}

// A server that fails with an OFX body, and an answer cut off mid-way,
// store nothing: the failure is the server's status or the cut.
TEST_F(StatementOnline, AFailedServerOrAnAnswerCutOffStoresNothing) {
  const std::string statement = finlet::test::OfxTestServer::Exchange("statement.ofx");
  ServerReply cutOff = ServerReply::Http(200, statement, "application/x-ofx");
  cutOff.raw.resize(cutOff.raw.size() - statement.size() / 2);
  const struct {
    const char* what;
    ServerReply reply;
    int error;
  } cases[] = {
      {"status 500 with an OFX body", ServerReply::Http(500, statement, "application/x-ofx"), 500},
      {"the connection closed mid-answer", cutOff, 12030},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ofx.SetReply(Kind::kStatement, c.reply);
    EXPECT_EQ(Download(checking), -1);
    EXPECT_EQ(bank.GetLastError(), c.error);
    EXPECT_EQ(checking.GetTransactionCount(0), 0);
    EXPECT_EQ(downloads.GetCount(), 0);
  }
}

TEST_F(StatementOnline, CancelEndsTheDownloadWith1223AndImportsNothing) {
  for (uint16_t step : {uint16_t{0xFFFF}, uint16_t{0}}) {
    SCOPED_TRACE(step);
    CKVAccount account(&data);
    SetUpOnline(account, 0, "1234567890");
    // The refresh passes; the cancel comes once the statement is asked for.
    const std::size_t before = StatementRequests();
    progress.cancelOn = step;
    progress.onlyWhen = [&] { return StatementRequests() > before; };
    EXPECT_EQ(Download(account), -1);
    EXPECT_EQ(bank.GetLastError(), 1223);
    EXPECT_STREQ(bank.GetLastErrorMessage(), "");
    EXPECT_EQ(account.GetTransactionCount(0), 0);
    EXPECT_STREQ(account.GetLastDownloadDate(), "");
  }
  EXPECT_EQ(progress.cancels, 2);
}

// A bank that says nothing after the request: Cancel ends the download at
// once, with nothing stored.
TEST_F(StatementOnline, CancelWhileTheBankIsSilentEndsTheDownloadWith1223) {
  ServerReply silence;
  silence.delayMs = 30000;  // ended with the server
  silence.closeWithoutReply = true;
  ofx.SetReply(Kind::kStatement, silence);
  const std::size_t before = StatementRequests();
  progress.cancelOn = 0xFFFF;
  progress.onlyWhen = [&] { return StatementRequests() > before; };
  EXPECT_EQ(Download(checking), -1);
  EXPECT_EQ(bank.GetLastError(), 1223);
  EXPECT_EQ(progress.cancels, 1);
  EXPECT_EQ(checking.GetTransactionCount(0), 0);
  EXPECT_STREQ(checking.GetLastDownloadDate(), "");
}

// No room left for the bank's answer: the download says the storage is
// full and stores nothing.
TEST_F(StatementOnline, AFullStorageEndsTheDownloadWithDiskFull) {
  platform::test::FillStorageAfter(0);
  const int result = Download(checking);
  platform::test::FillStorageAfter(-1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(bank.GetLastError(), 112);
  EXPECT_EQ(checking.GetTransactionCount(0), 0);
  EXPECT_STREQ(checking.GetLastDownloadDate(), "");
  ASSERT_EQ(Download(checking), 0) << "with room again";
  EXPECT_EQ(checking.GetTransactionCount(0), 3);
}

}  // namespace
