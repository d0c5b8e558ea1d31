// The financial institutions the user can choose for online banking
// ("FiList.lst"), kept in name order and brought up to date from the
// FI-directory server, whose change number it keeps.
#pragma once

#include <cstdint>

#include "CFiItem.h"
#include "CKVItemList.h"

class CFiList : public CKVItemList {
 public:
  CFiList();

  // Writes the live entries only: an entry record has no deleted flag, so
  // a written tombstone would come back as a live entry.
  int Serialize(CKVArchive& archive) override;

  std::uint32_t GetChangeNumber() const { return m_changeNumber; }
  void ResetChangeNumber();
  CFiItem* FindById(std::uint32_t uid) const;
  CFiItem* FindByName(const char* name) const;
  CFiItem* GetFiAt(int index) const { return static_cast<CFiItem*>(GetAt(index)); }

  // Directory updates: an added or changed institution replaces the live
  // entry of its uid; a removed one is marked deleted.
  int OnAddFi(unsigned long uid, const char* name);
  int OnModifyFi(unsigned long uid, const char* name) { return OnAddFi(uid, name); }
  int OnDeleteFi(unsigned long uid);
  int OnChangeNumber(unsigned long changeNumber);

 private:
  std::uint16_t m_reserved16 = 0;
  std::uint32_t m_changeNumber = 0;
  std::uint32_t m_reserved32 = 0;
};
