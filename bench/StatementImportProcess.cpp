// statement_import FILE: what the program does with a statement answer, in
// a process of its own: the answer's file read as the transport's temporary
// file is (through the platform's file calls, the file's folder the device
// root), parsed by the shared library and every transaction's texts kept
// as the import keeps them until the statement ends. Prints the number of
// transactions; exit code 0 when the statement was read, 1 when it was
// refused, 2 on bad arguments or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AnswerFileStream.h"
#include "StatementKeepingTextsHandler.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return 2;
  // The platform reads the root on its first file call.
  setenv("KORAVEL_DEVICE_ROOT", path.substr(0, slash).c_str(), 1);
  std::u16string devicePath = u"\\";
  for (char c : path.substr(slash + 1)) devicePath += static_cast<char16_t>(static_cast<unsigned char>(c));
  bench::AnswerFileStream stream;
  if (!stream.Open(devicePath)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  bench::KeepingTextsHandler handler;
  CFinlet client;
  const bool read = client.GetStatement(stream, handler) && client.Error() == 0;
  if (!read) std::fprintf(stderr, "refused: %d %s\n", client.Error(), client.ErrorMessage());
  std::printf("%ld\n", handler.transactions);
  return read ? 0 : 1;
}
