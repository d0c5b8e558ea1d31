// A list of transactions. It never deletes the transactions it holds: one
// transaction can stand in several lists at once (register, find results,
// a reconcile list); the account owns them.
#pragma once

#include "CKVItemList.h"
#include "CTransaction.h"

class CKVTxnList : public CKVItemList {
 public:
  // A walk over the list: for (CTransaction* t : list.Live()).
  class Range {
   public:
    class Iterator {
     public:
      explicit Iterator(CKVItemList::Iterator at) : m_at(at) {}
      CTransaction* operator*() const { return static_cast<CTransaction*>(*m_at); }
      Iterator& operator++() {
        ++m_at;
        return *this;
      }
      bool operator==(const Iterator& other) const { return m_at == other.m_at; }
      CKVItemList::Iterator Position() const { return m_at; }

     private:
      CKVItemList::Iterator m_at;
    };

    Range(CKVItemList::Iterator first, CKVItemList::Iterator last) : m_first(first), m_last(last) {}
    Iterator begin() const { return Iterator(m_first); }
    Iterator end() const { return Iterator(m_last); }

   private:
    CKVItemList::Iterator m_first;
    CKVItemList::Iterator m_last;
  };

  explicit CKVTxnList(bool unused = false);

  int Serialize(CKVArchive& archive) override;
  // For lists read item by item outside Serialize.
  using CKVItemList::AppendLoaded;

  CTransaction* GetTransactionAt(int index) const { return static_cast<CTransaction*>(GetAt(index)); }
  // The live transactions, or every one with the tombstones after them.
  Range Live() const { return Range(CKVItemList::begin(), CKVItemList::end()); }
  Range All() const { return Range(BeginIncludingDeleted(), CKVItemList::end()); }
};
