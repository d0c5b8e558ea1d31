// Parses generated bank statements (see StatementBench.h) and walks every
// transaction through OnTransaction; the in-memory benchmarks read a
// mapping of the statement file.
//
// BM_ParseProcessAgainstOnsgmlsProcess starts a fresh finlet_parse_statement
// process on the statement file and a fresh `onsgmls -s` process on its
// body against the OFX DTD, in turn, and compares the two whole processes.
//
// BM_StatementPeakMemory measures, in a child process, the memory a parse
// of a statement downloaded into a temporary file takes at its peak.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Finlet.h"
#include "StatementBench.h"
#include "platform/test_hooks.h"

namespace {

using bench::CountingHandler;
using bench::Statements;

// A read-only mapping of a whole file.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int file = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (file >= 0 && ::fstat(file, &status) == 0 && status.st_size > 0) {
      void* bytes = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
      if (bytes != MAP_FAILED) {
        data_ = static_cast<const char*>(bytes);
        size_ = static_cast<std::size_t>(status.st_size);
      }
    }
    if (file >= 0) ::close(file);
  }
  ~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The tree lies mostly outside the heap, so its memory is measured by
// BM_StatementPeakMemory.
void Report(benchmark::State& state, std::size_t fileBytes, const CountingHandler& handler) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
  state.counters["transactions"] = static_cast<double>(handler.transactions);
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
}

// One iteration: a new client parses the whole statement from memory and
// hands every transaction to the handler.
void BM_StatementFromMemoryStream(benchmark::State& state) {
  const MappedFile text(Statements().File(static_cast<int>(state.range(0)), true));
  if (text.data() == nullptr) {
    state.SkipWithError("no statement file");
    return;
  }
  CountingHandler handler;
  for (auto _ : state) {
    handler.transactions = 0;
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    if (!client.GetStatement(stream, handler) || client.Error() != 0) {
      state.SkipWithError("statement failed");
      break;
    }
  }
  Report(state, text.size(), handler);
}
BENCHMARK(BM_StatementFromMemoryStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The answer in a temporary file, as the transport leaves it. One
// iteration: the file rewound, then parsed whole by a new client.
void BM_StatementFromFileStream(benchmark::State& state) {
  static platform::test::ScopedDeviceRoot root;
  const MappedFile text(Statements().File(static_cast<int>(state.range(0)), true));
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  if (text.data() == nullptr || !stream || !stream->Write(text.data(), static_cast<unsigned>(text.size()))) {
    state.SkipWithError("no temporary file");
    return;
  }
  CountingHandler handler;
  for (auto _ : state) {
    handler.transactions = 0;
    stream->Seek(0);
    CFinlet client;
    if (!client.GetStatement(*stream, handler) || client.Error() != 0) {
      state.SkipWithError("statement failed");
      break;
    }
  }
  Report(state, text.size(), handler);
}
BENCHMARK(BM_StatementFromFileStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One iteration: a fresh finlet_parse_statement process reads the whole
// statement file and walks every transaction, then a fresh `onsgmls -s`
// process validates the same body (see TimeParseProcessAgainstOnsgmls).
void BM_ParseProcessAgainstOnsgmlsProcess(benchmark::State& state) {
  bench::TimeParseProcessAgainstOnsgmls(state, "finlet_parse_statement");
}
BENCHMARK(BM_ParseProcessAgainstOnsgmlsProcess)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One iteration: a new process writes the statement to a temporary file
// and parses it, walking every transaction; the counters give the peak
// memory of the parse above the process's memory before it, per byte of
// the file.
void BM_StatementPeakMemory(benchmark::State& state) { bench::MeasurePeakOfParseInChild(state); }
BENCHMARK(BM_StatementPeakMemory)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::PeakBenchmarkMain<CountingHandler>(argc, argv); }
