// The financial institutions the user can choose for online banking
// ("FiList.lst"), kept in name order and brought up to date from the
// FI-directory server, whose change number it keeps. The list is the
// handler of the directory's list update, which the screens run with a
// progress sink set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CFiItem.h"
#include "CFiProgressPoll.h"
#include "CKVItemList.h"
#include "Finlet.h"

class CFiList : public CKVItemList, public CFidbClient::MUpdateFiListEventHandler {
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

  CKVProgress* GetProgress() const { return m_progress.GetSink(); }
  void SetProgress(CKVProgress* sink) { m_progress.SetSink(sink); }
  bool WasCancelled() const { return m_progress.WasCancelled(); }

  // Directory updates: an added or changed institution replaces the live
  // entry of its uid; a removed one is marked deleted.
  bool OnProgress(unsigned short progress) override { return m_progress.Poll(progress); }
  int OnAddFi(unsigned long uid, const char* name) override;
  int OnModifyFi(unsigned long uid, const char* name) override { return OnAddFi(uid, name); }
  int OnDeleteFi(unsigned long uid) override;
  int OnChangeNumber(unsigned long changeNumber) override;

 private:
  void AddInNameOrder(std::vector<std::unique_ptr<CFiItem>>& items);

  std::uint16_t m_reserved16 = 0;
  std::uint32_t m_changeNumber = 0;
  std::uint32_t m_reserved32 = 0;
  CFiProgressPoll m_progress;
};
