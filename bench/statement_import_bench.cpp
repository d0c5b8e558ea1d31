// The statement parse with the texts of every transaction kept as the
// program's import keeps them until the whole statement has been read
// (the parse alone is timed by Finlet's finlet_bench).
//
// BM_ParseKeepingTextsProcessAgainstOnsgmlsProcess starts a fresh
// statement_keeping_texts process on the statement file and a fresh
// `onsgmls -s` process on its body against the OFX DTD, in turn, and
// compares the two whole processes.
//
// BM_ParseKeepingTextsPeakMemory measures, in a child process, the memory
// such a parse of a statement downloaded into a temporary file takes at
// its peak. Goal: below 3 bytes per byte of the file.
#include <benchmark/benchmark.h>

#include "StatementBench.h"
#include "StatementKeepingTextsHandler.h"

namespace {

void BM_ParseKeepingTextsProcessAgainstOnsgmlsProcess(benchmark::State& state) {
  bench::TimeParseProcessAgainstOnsgmls(state, "statement_keeping_texts");
}
BENCHMARK(BM_ParseKeepingTextsProcessAgainstOnsgmlsProcess)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ParseKeepingTextsPeakMemory(benchmark::State& state) { bench::MeasurePeakOfParseInChild(state); }
BENCHMARK(BM_ParseKeepingTextsPeakMemory)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::PeakBenchmarkMain<bench::KeepingTextsHandler>(argc, argv); }
