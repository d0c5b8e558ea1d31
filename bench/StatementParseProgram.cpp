// Parses the statement in the file named by its argument with the OFX
// library and walks its transactions: exit code 0 when it was read whole,
// 1 for bad arguments or an unreadable file, 2 when the parse failed.
#include <fstream>
#include <iterator>
#include <string>

#include "Finlet.h"

namespace {

class Walk : public CFinlet::MGetStatementEventHandler {
 public:
  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char*, const char*, const char*, const char*, const char*, const char*,
                    const char*) override {
    return 0;
  }
  int OnEndDate(const char*) override { return 0; }
  int OnLedgerBalance(const char*) override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) return 1;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
  Walk walk;
  CFinlet client;
  return client.GetStatement(stream, walk) && client.Error() == 0 ? 0 : 2;
}
