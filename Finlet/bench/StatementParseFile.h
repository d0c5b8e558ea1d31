// A statement parse program's parts: a walk that counts transactions, a
// stream over a file and the program's main.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Finlet.h"

namespace bench {

// Counts the transactions it is handed.
class CountingHandler : public CFinlet::MGetStatementEventHandler {
 public:
  long transactions = 0;

  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char*, const char*, const char*, const char*, const char*, const char*,
                    const char*) override {
    ++transactions;
    return 0;
  }
  int OnEndDate(const char*) override { return 0; }
  int OnLedgerBalance(const char*) override { return 0; }
};

// A large stream over an existing file, read from its start.
class StatementFileStream : public LargeStream {
 public:
  explicit StatementFileStream(int file) : LargeStream(Win32LargeStream::kWindowSize), file_(file) {}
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

// The main of a parse program: `PROGRAM FILE` parses one statement answer
// (header and body), the file read through the client's window, into the
// handler; prints the number of transactions. Exit code 0 when the
// statement was read, 1 when it was refused, 2 on bad arguments or an
// unreadable file.
template <typename Handler>
int ParseStatementFile(int argc, char** argv, Handler& handler) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int file = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    std::perror(argv[1]);
    return 2;
  }
  StatementFileStream stream(file);
  bool read = stream.Open();
  if (read) {
    CFinlet client;
    read = client.GetStatement(stream, handler) && client.Error() == 0;
    if (!read) std::fprintf(stderr, "refused: %d %s\n", client.Error(), client.ErrorMessage());
  }
  ::close(file);
  std::printf("%ld\n", handler.transactions);
  return read ? 0 : 1;
}

}  // namespace bench
