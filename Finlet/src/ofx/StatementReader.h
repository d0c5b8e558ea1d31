// Reads the statement of an answer to GetStatement and hands it to the
// handler: the statuses, the account with its bank and currency, each
// STMTTRN of the statement's first BANKTRANLIST, the list's end date and
// the ledger balance. A transaction reaches the handler by one of two
// routes, with the same checks on each (HandTransaction):
//
// - While the answer is parsed (OnFolded): as soon as its STMTTRN is read,
//   once nothing read later can change which statement is walked or what
//   comes before its transactions. That is decided at the list's first
//   STMTTRN: a bank statement in the first BANKMSGSRSV1, the one of the
//   account asked for (the first when none is asked), its sign-on and own
//   statuses read and accepted, its account and currency read, no unknown
//   tag open.
//   A transaction so handed over leaves the document with its memory; an
//   ordinary bank statement is never held whole.
// - After the parse (ReadAfterParse): the transactions the document kept,
//   in document order after those already handed over. The whole list goes
//   this way when the first route could not begin (a card statement, one
//   under the second version's messages, the first statement taken only
//   because the account asked for has none, one whose statuses, account or
//   currency follow its transactions, one read while an unknown tag was
//   open), the statement then being begun here; and, once begun, every
//   transaction from the first one read while an unknown tag was open.
//
// The end date and the balance are read after the parse on either route.
#pragma once

#include "finlet/CFinlet.h"
#include "ofx/TransactionChildren.h"
#include "sgml/CSgmlDocument.h"
#include "sgml/SgmlFold.h"

namespace finlet {

class StatementReader : public SgmlFoldTaker {
 public:
  // Folds the document's STMTTRN for this reader to take.
  StatementReader(CFinlet& finlet, CSgmlDocument& document, CFinlet::MGetStatementEventHandler& handler,
                  const char* askedAccountId);

  Outcome OnFolded(const CSgmlElement& aggregate, const char* record, bool settled) override;

  // After a parse that succeeded: what the document holds of the statement.
  // False with the error set when the statement is refused, true with the
  // error 52 when the handler stopped the walk at a transaction.
  bool ReadAfterParse();

  // Whether the handler stopped the walk at a transaction.
  bool Stopped() const { return stopped_; }

 private:
  // A statement response and the statement in it.
  struct Chosen {
    CSgmlElement* transaction = nullptr;
    CSgmlElement* statement = nullptr;
  };
  enum class Start { kNotYet, kBegun, kRefused };
  // What handing one transaction to the handler came to.
  enum class Handed { kGoOn, kRefused, kStopped };

  // An answer may hold the statements of several accounts: the one of the
  // account asked for, else the first transaction response with its statement.
  static Chosen ChooseStatement(CSgmlDocument& document, const char* accountId);

  Outcome Offer(const CSgmlElement& aggregate, const char* record, bool settled);
  Start Begin(const CSgmlElement& entry);
  bool BeginStatement(CSgmlElement* sonrs, const Chosen& chosen);
  bool CheckStatementStatus(CSgmlElement* sonrs, CSgmlElement* transaction);
  Handed HandTransaction(const TransactionChildren& children);
  Handed Refuse(int code, const char* text = nullptr);
  Outcome Stop(bool stopped);
  bool EachTransactionIsInAList() const;
  bool ReadEndDate(CSgmlElement& list);
  bool ReadLedgerBalance(CSgmlElement& statement);

  CFinlet& finlet_;
  CSgmlDocument& document_;
  CFinlet::MGetStatementEventHandler& handler_;
  const char* askedAccountId_;
  Chosen chosen_;
  // The transaction list being walked during the parse; null until then.
  const CSgmlElement* list_ = nullptr;
  TransactionTexts texts_;
  // A transaction of the list was kept in the document: so are all after it.
  bool keeping_ = false;
  bool stopped_ = false;
  // The STMTTRN read, and those handed over as they were read.
  long read_ = 0;
  long taken_ = 0;
};

}  // namespace finlet
