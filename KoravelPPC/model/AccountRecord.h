// The 360-byte account record stored whole at the start of an account file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ItemUid.h"

struct AccountRecord {
  static constexpr std::size_t kSize = 360;
  // The online credentials: customer id and saved password.
  static constexpr std::size_t kCredentialsOffset = 174;
  static constexpr std::size_t kCredentialsSize = 73;
  static constexpr std::uint32_t kFormatNumber = 9;

  std::uint32_t formatNumber = 0;
  char name[26] = {};
  std::uint8_t type = 0;
  std::uint8_t reserved31 = 0;
  std::int64_t openingBalance = 0;
  std::int64_t clearedBalance = 0;
  std::int64_t currentBalance = 0;
  std::uint8_t inTotal = 0;
  char accountNumber[21] = {};
  char bankName[34] = {};
  std::uint32_t lastCheckNumber = 0;
  std::uint8_t reserved116[4] = {};
  ItemUid id = kNoItemUid;
  std::uint8_t reserved128[2] = {};
  std::uint16_t icon = 0;
  std::uint8_t reserved132 = 0;
  std::uint8_t currencyId = 0;
  std::uint8_t reserved134[22] = {};
  std::uint32_t changeMask = 0;
  std::uint8_t reserved160[12] = {};
  std::uint8_t online = 0;
  std::uint8_t reserved173 = 0;
  char customerId[33] = {};
  char savedPassword[40] = {};
  std::uint8_t reserved247 = 0;
  std::uint32_t fiUid = 0;
  char bankId[10] = {};
  char lastDownloadEnd[66] = {};
  std::int64_t reconciledEndingBalance = 0;
  std::uint32_t reconciledDate = 0;
  std::int64_t statementBeginBalance = 0;
  std::int64_t statementEndBalance = 0;
  std::uint32_t statementDate = 0;
  // The last bytes of the two credential texts as the last Decode found
  // them (it ends every text within its field). While the texts are
  // unchanged they are written back as found: enciphered under a key the
  // program does not hold, they must not lose a byte.
  std::uint8_t loadedCustomerIdEnd = 0;
  std::uint8_t loadedPasswordEnd = 0;
  bool credentialsAsLoaded = false;

  // Field by field, little-endian.
  void Encode(unsigned char out[kSize]) const;
  // Reads the fields back; every text is terminated within its field.
  void Decode(const unsigned char in[kSize]);
  // Type and the yes/no bytes hold values the program writes; a record
  // outside them comes from a damaged file. Balances are sums: any value.
  bool HasFieldsInRange() const;
  // A changed text replaces the whole field: nothing of the old one stays.
  void SetCustomerId(const char* id);
  void SetSavedPassword(const char* password);
};
