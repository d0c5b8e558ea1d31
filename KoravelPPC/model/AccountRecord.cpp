/*
 * Converts an account record between its struct and its 360-byte stored form, field by field, so
 * struct padding never reaches the bytes. Encode and Decode walk the same sequence of fields
 * through a writer and a reader whose running offsets alone decide where each field lies, so a
 * change of order or size in one must be made in the other. Decode also keeps the raw last byte of
 * both credential fields, and Encode puts them back until a setter really changes a text.
 */
#include "AccountRecord.h"

#include <string.h>

#include <cstring>

#include "KVText.h"

namespace {

// Neither this cursor nor the reader checks bounds: the sizes passed must add up to no more than
// the buffer holds.
class RecordWriter {
 public:
  explicit RecordWriter(unsigned char* out) : m_out(out) {}
  void Number(std::uint64_t value, int size) {
    // Lowest byte first: 360 in 4 bytes becomes 68 01 00 00 in hex. Negative amounts come in cast
    // to unsigned, so -1 is eight FF bytes.
    for (int i = 0; i < size; ++i) m_out[m_offset++] = static_cast<unsigned char>(value >> (8 * i));
  }
  void Bytes(const void* data, std::size_t size) {
    std::memcpy(m_out + m_offset, data, size);
    m_offset += size;
  }
  std::size_t Offset() const { return m_offset; }

 private:
  unsigned char* m_out;
  std::size_t m_offset = 0;
};

class RecordReader {
 public:
  explicit RecordReader(const unsigned char* in) : m_in(in) {}
  template <typename T>
  void Number(T& value) {
    std::uint64_t v = 0;
    // Runs from the highest byte down, so 68 01 00 00 builds up to 0x168, which is 360.
    for (int i = static_cast<int>(sizeof(T)) - 1; i >= 0; --i) v = (v << 8) | m_in[m_offset + i];
    m_offset += sizeof(T);
    value = static_cast<T>(v);
  }
  void Bytes(void* data, std::size_t size) {
    std::memcpy(data, m_in + m_offset, size);
    m_offset += size;
  }
  template <std::size_t N>
  void Text(char (&field)[N]) {
    Bytes(field, N);
    TerminateField(field, N);
  }

 private:
  const unsigned char* m_in;
  std::size_t m_offset = 0;
};

}  // namespace

void AccountRecord::Encode(unsigned char out[kSize]) const {
  RecordWriter w(out);
  w.Number(formatNumber, 4);
  w.Bytes(name, sizeof name);
  w.Number(type, 1);
  w.Number(reserved31, 1);
  w.Number(static_cast<std::uint64_t>(openingBalance), 8);
  w.Number(static_cast<std::uint64_t>(clearedBalance), 8);
  w.Number(static_cast<std::uint64_t>(currentBalance), 8);
  w.Number(inTotal, 1);
  w.Bytes(accountNumber, sizeof accountNumber);
  w.Bytes(bankName, sizeof bankName);
  w.Number(lastCheckNumber, 4);
  w.Bytes(reserved116, sizeof reserved116);
  w.Bytes(&id, sizeof id);
  w.Bytes(reserved128, sizeof reserved128);
  w.Number(icon, 2);
  w.Number(reserved132, 1);
  w.Number(currencyId, 1);
  w.Bytes(reserved134, sizeof reserved134);
  w.Number(changeMask, 4);
  w.Bytes(reserved160, sizeof reserved160);
  w.Number(online, 1);
  w.Number(reserved173, 1);
  w.Bytes(customerId, sizeof customerId);
  w.Bytes(savedPassword, sizeof savedPassword);
  w.Number(reserved247, 1);
  w.Number(fiUid, 4);
  w.Bytes(bankId, sizeof bankId);
  w.Bytes(lastDownloadEnd, sizeof lastDownloadEnd);
  w.Number(static_cast<std::uint64_t>(reconciledEndingBalance), 8);
  w.Number(reconciledDate, 4);
  w.Number(static_cast<std::uint64_t>(statementBeginBalance), 8);
  w.Number(static_cast<std::uint64_t>(statementEndBalance), 8);
  w.Number(statementDate, 4);
  if (credentialsAsLoaded) {
    // Patches offsets 206 (174 + 33 - 1) and 246 (174 + 33 + 40 - 1) after the fields are written,
    // since Bytes has just put the terminated copies there.
    out[kCredentialsOffset + sizeof customerId - 1] = loadedCustomerIdEnd;
    out[kCredentialsOffset + sizeof customerId + sizeof savedPassword - 1] = loadedPasswordEnd;
  }
}

namespace {

// Replaces a credential field by a different text, the old one wiped; false
// when the text is the field's already.
template <std::size_t N>
bool ReplaceSecretField(char (&field)[N], const char* text) {
  // Null counts as empty. Only the first N - 1 characters are compared, so a longer text that
  // agrees that far is no change.
  if (std::strncmp(field, text != nullptr ? text : "", N - 1) == 0) return false;
  explicit_bzero(field, N);
  CopyToField(field, N, text);
  return true;
}

}  // namespace

void AccountRecord::SetCustomerId(const char* id) {
  // Setting the same text again leaves the flag alone, so the loaded end bytes are still written
  // back.
  if (ReplaceSecretField(customerId, id)) credentialsAsLoaded = false;
}

void AccountRecord::SetSavedPassword(const char* password) {
  if (ReplaceSecretField(savedPassword, password)) credentialsAsLoaded = false;
}

void AccountRecord::Decode(const unsigned char in[kSize]) {
  RecordReader r(in);
  r.Number(formatNumber);
  r.Text(name);
  r.Number(type);
  r.Number(reserved31);
  r.Number(openingBalance);
  r.Number(clearedBalance);
  r.Number(currentBalance);
  r.Number(inTotal);
  r.Text(accountNumber);
  r.Text(bankName);
  r.Number(lastCheckNumber);
  r.Bytes(reserved116, sizeof reserved116);
  r.Bytes(&id, sizeof id);
  r.Bytes(reserved128, sizeof reserved128);
  r.Number(icon);
  r.Number(reserved132);
  r.Number(currencyId);
  r.Bytes(reserved134, sizeof reserved134);
  r.Number(changeMask);
  r.Bytes(reserved160, sizeof reserved160);
  r.Number(online);
  r.Number(reserved173);
  // Taken from the input itself, because Text ends its copy within the field and the original last
  // byte would be lost.
  loadedCustomerIdEnd = in[kCredentialsOffset + sizeof customerId - 1];
  loadedPasswordEnd = in[kCredentialsOffset + sizeof customerId + sizeof savedPassword - 1];
  credentialsAsLoaded = true;
  r.Text(customerId);
  r.Text(savedPassword);
  r.Number(reserved247);
  r.Number(fiUid);
  r.Text(bankId);
  r.Text(lastDownloadEnd);
  r.Number(reconciledEndingBalance);
  r.Number(reconciledDate);
  r.Number(statementBeginBalance);
  r.Number(statementEndBalance);
  r.Number(statementDate);
}

// Decode takes whatever bytes it finds, so this check is separate. Types 0 to 7 pass, matching the
// entries of kAccountTypes; 8 fails.
bool AccountRecord::HasFieldsInRange() const {
  constexpr std::uint8_t kTypeCount = 8;
  return type < kTypeCount && inTotal <= 1 && online <= 1;
}
