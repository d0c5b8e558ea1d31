// finlet_parse_statement FILE: parses one statement answer (header and
// body) as the program's import does, the file read through the client's
// window and the texts of every transaction kept until the end; prints the
// number of transactions. Exit code 0 when the statement was read, 1 when
// it was refused, 2 on bad arguments or an unreadable file.
//
// A process of its own, for benchmarks that time a whole parse against a
// whole other program on the same file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "Finlet.h"
#include "model/DownloadedTransactionTexts.h"

namespace {

// A large stream over an existing file, read from its start.
class FileStream : public LargeStream {
 public:
  explicit FileStream(int file) : LargeStream(Win32LargeStream::kWindowSize), file_(file) {}
  // False when the window cannot be had.
  bool Open() { return AllocateWindow() && Seek(0); }

  bool ReadBlock(char* buffer, unsigned size, unsigned& read) override {
    ssize_t got;
    while ((got = ::read(file_, buffer, size)) < 0 && errno == EINTR) {
    }
    if (got < 0) return false;
    read = static_cast<unsigned>(got);
    return true;
  }
  bool WriteBlock(const char*, unsigned, unsigned&) override { return false; }
  bool SeekStorage(unsigned position) override { return ::lseek(file_, position, SEEK_SET) >= 0; }
  unsigned GetStorageSize() override {
    const off_t size = ::lseek(file_, 0, SEEK_END);
    return size < 0 ? 0 : static_cast<unsigned>(size);
  }

 private:
  int file_;
};

class KeepingHandler : public CFinlet::MGetStatementEventHandler {
 public:
  std::vector<DownloadedTransactionTexts> kept;

  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    kept.emplace_back(date, amount, type, checkNumber, payee, memo, fitId);
    return 0;
  }
  int OnEndDate(const char*) override { return 0; }
  int OnLedgerBalance(const char*) override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int file = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    std::perror(argv[1]);
    return 2;
  }
  FileStream stream(file);
  KeepingHandler handler;
  bool read = stream.Open();
  if (read) {
    CFinlet client;
    read = client.GetStatement(stream, handler) && client.Error() == 0;
    if (!read) std::fprintf(stderr, "refused: %d %s\n", client.Error(), client.ErrorMessage());
  }
  ::close(file);
  std::printf("%zu\n", handler.kept.size());
  return read ? 0 : 1;
}
