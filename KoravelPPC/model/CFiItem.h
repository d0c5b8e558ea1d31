// One financial institution of the FI list: its directory number and name
// (the part kept in "FiList.lst") and the error of its last online request.
#pragma once

#include <cstdint>
#include <string>

#include "CKVItem.h"

class CFiItem : public CKVItem {
 public:
  static constexpr std::size_t kMaxNameBytes = 255;

  CFiItem() = default;
  CFiItem(std::uint32_t uid, const char* name);

  const char* GetName() const override { return m_name.c_str(); }
  void SetName(const char* name);
  std::uint32_t GetUid() const { return m_uid; }

  // The list-file record: 32-bit uid, 8-bit name length, the name bytes
  // (no item part). Names longer than 255 bytes are cut.
  int Serialize(CKVArchive& archive) override;

  int GetLastError() const { return m_lastError; }
  const char* GetLastErrorMessage() const { return m_lastErrorText.c_str(); }
  void SetLastError(int code, const char* text);

 private:
  int m_lastError = 0;
  std::string m_lastErrorText;
  std::uint32_t m_uid = 0;
  std::string m_name;
};
