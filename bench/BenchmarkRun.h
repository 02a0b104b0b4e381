#pragma once
// What every benchmark program shares: a run that ends with a failure when a benchmark reported an
// error (Google Benchmark itself ends with success then), and a quick mode for CI, which runs each
// benchmark once to see that it still works: with CORVANE_BENCH_ONCE set, fixed iteration counts and
// minimum times shrink to one round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace corvane::bench {

inline bool Once() { return std::getenv("CORVANE_BENCH_ONCE") != nullptr; }

// The iteration count a benchmark asks for, or one in the quick mode.
inline int Iterations(int count) { return Once() ? 1 : count; }

// The minimum time a benchmark asks for, or as little as one round takes in the quick mode.
inline double MinTime(double seconds) { return Once() ? 1e-6 : seconds; }

// The console's report, noting whether any run reported an error.
class TErrorNotingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_ = true;
    ConsoleReporter::ReportRuns(runs);
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// Runs the benchmarks the command line selects; 1 when one of them reported an error or none ran.
inline int RunBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return 1;
  TErrorNotingReporter reporter;
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (ran == 0) std::fprintf(stderr, "no benchmark ran\n");
  return reporter.Failed() || ran == 0 ? 1 : 0;
}

}  // namespace corvane::bench

// In place of BENCHMARK_MAIN(); the declaration at its end takes the semicolon after the macro.
#define CORVANE_BENCHMARK_MAIN()                                                         \
  int main(int argc, char** argv) { return corvane::bench::RunBenchmarks(&argc, argv); } \
  int main(int, char**)
