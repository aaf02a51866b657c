// The main of a benchmark that prints ratios of its figures after the table.
// "--iterations=N" before the benchmark's own flags runs every benchmark
// exactly N times, so that two builds can be timed as whole processes on the
// same work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/int_text.h"

namespace bench {

// Processor time per iteration, by benchmark name ("Parse/generated"): on a
// busy machine it varies less than the time on the clock.
class Times {
 public:
  void Set(const std::string& name, double time) { times_[name] = time; }
  // a / b, or a negative number when one is missing.
  double Ratio(const std::string& a, const std::string& b) const {
    const auto x = times_.find(a);
    const auto y = times_.find(b);
    if (x == times_.end() || y == times_.end() || y->second <= 0) return -1;
    return x->second / y->second;
  }

 private:
  std::map<std::string, double> times_;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::function<void(const Times&)> print) : print_(std::move(print)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_.Set(run.benchmark_name(), run.GetAdjustedCPUTime());
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    print_(times_);
  }

 private:
  std::function<void(const Times&)> print_;
  Times times_;
};

// register_all gets the fixed iteration count, 0 when the library chooses.
inline int Main(int argc, char** argv, const std::function<void(int)>& register_all,
                const std::function<void(const Times&)>& print_ratios) {
  int iterations = 0;
  constexpr std::string_view kFlag = "--iterations=";
  if (argc > 1 && std::string_view(argv[1]).starts_with(kFlag)) {
    iterations = platform::ParseDecimalText(argv[1] + kFlag.size()).value_or(0);
    if (iterations <= 0) {
      std::fprintf(stderr, "%s: --iterations needs a count above 0\n", argv[0]);
      return 1;
    }
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_all(iterations);
  RatioReporter reporter(print_ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// Registers fn under name, with the fixed iteration count when there is one.
template <typename Fn>
benchmark::internal::Benchmark* Add(const std::string& name, Fn fn, int iterations) {
  benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), fn);
  b->Unit(benchmark::kMillisecond);
  if (iterations > 0) b->Iterations(iterations);
  return b;
}

}  // namespace bench
