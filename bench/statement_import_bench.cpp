// What the program does with a statement answer: the library's parse with
// the texts of every transaction kept as the import keeps them until the
// whole statement has been read (the parse alone is timed by Finlet's
// finlet_bench).
//
// BM_ImportProcessAgainstOnsgmlsProcess starts a fresh statement_import
// process on the statement file (read as the transport's temporary file
// is, by the shared library) and a fresh `onsgmls -s` process on its body
// against the OFX DTD, in turn, and compares the two whole processes.
// Goal: at most 0.35 of onsgmls at both sizes.
//
// BM_ParseKeepingTextsPeakMemory measures, in a child process, the memory
// such a parse of a statement downloaded into a temporary file takes at
// its peak. Goal: below 3 bytes per byte of the file.
#include <benchmark/benchmark.h>

#include "StatementBench.h"
#include "StatementKeepingTextsHandler.h"

namespace {

void BM_ImportProcessAgainstOnsgmlsProcess(benchmark::State& state) {
  bench::TimeParseProcessAgainstOnsgmls(state, "statement_import");
}
BENCHMARK(BM_ImportProcessAgainstOnsgmlsProcess)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ParseKeepingTextsPeakMemory(benchmark::State& state) { bench::MeasurePeakOfParseInChild(state); }
BENCHMARK(BM_ParseKeepingTextsPeakMemory)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::PeakBenchmarkMain<bench::KeepingTextsHandler>(argc, argv); }
