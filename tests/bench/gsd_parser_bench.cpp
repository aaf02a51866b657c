// Parses a generated modular GSD file of several hundred modules and one ten
// times larger; reports files per second and the ratio of the two times,
// which stays near 10 while the parser is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/text_codec.h"
#include "profibus/gsd_model.h"

namespace {

// Windows-1252 text with CR LF line ends, as the files come.
std::string ModularGsd(int modules) {
  std::string text =
      "#Profibus_DP\r\nGSD_Revision = 3\r\nVendor_Name = \"Bench Works\"\r\nModel_Name = \"Bench \xB0 modular\"\r\n"
      "Ident_Number = 0x1B1B\r\nModular_Station = 1\r\nMax_Module = 244\r\nMax_Input_Len = 244\r\n"
      "Max_Output_Len = 244\r\n12M_supp = 1\r\nMaxTsdr_12M = 800\r\n";
  for (int t = 1; t <= 8; ++t) {
    text += "PrmText = " + std::to_string(t) + "\r\n";
    for (int v = 0; v < 8; ++v) text += "Text(" + std::to_string(v) + ") = \"value " + std::to_string(v) + "\"\r\n";
    text += "EndPrmText\r\n";
  }
  for (int d = 1; d <= 16; ++d) {
    const std::string n = std::to_string(d);
    text += "ExtUserPrmData = " + n + " \"Parameter " + n + "\" ; comment\r\n";
    text += d % 2 == 0 ? "Unsigned8 1 0-255\r\n" : "BitArea(4-7) 2 0-15\r\n";
    text += "Prm_Text_Ref = " + std::to_string((d - 1) % 8 + 1) + "\r\nEndExtUserPrmData\r\n";
  }
  text += "Ext_User_Prm_Data_Const(0) = 0x00,0x00,0x00,\\\r\n0x00\r\nExt_User_Prm_Data_Ref(1) = 2\r\n";
  for (int m = 1; m <= modules; ++m) {
    const std::string n = std::to_string(m);
    text += "Module = \"Module " + n + "\" 0x13,0x42,0x3F,0x00,0x01,0xC1,0x07,0x03 ; mixed\r\n" + n + "\r\n";
    text += "Ext_Module_Prm_Data_Len = 4\r\nExt_User_Prm_Data_Const(0) = 0x01,0x02,\\\r\n0x03,0x04\r\n";
    text += "Ext_User_Prm_Data_Ref(1) = " + std::to_string(m % 16 + 1) + "\r\n";
    text += "Ext_User_Prm_Data_Ref(3) = " + std::to_string((m + 7) % 16 + 1) + "\r\nEndModule\r\n";
  }
  return text;
}

void ParseModular(benchmark::State& state) {
  const std::string bytes = ModularGsd(static_cast<int>(state.range(0)));
  std::size_t modules = 0;
  for (auto _ : state) {
    profibus::TGSD_File gsd;
    gsd.DecodeLines(platform::DecodeTextLines(bytes));
    modules = gsd.Modules_List.size();
    benchmark::DoNotOptimize(gsd.Modules_List.data());
  }
  if (modules != static_cast<std::size_t>(state.range(0))) state.SkipWithError("modules lost");
  state.SetItemsProcessed(state.iterations());  // files
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["lines"] = static_cast<double>(platform::SplitLines(bytes).size());
}
BENCHMARK(ParseModular)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Console output plus the ratio of the two sizes' times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto small = times_.find("ParseModular/500");
    const auto large = times_.find("ParseModular/5000");
    if (small != times_.end() && large != times_.end() && small->second > 0) {
      std::printf("time ratio 5000 / 500 modules: %.2f (linear: about 10)\n", large->second / small->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
