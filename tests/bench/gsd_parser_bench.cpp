// GSD parser throughput. Decode_File over two sets of files, the fixtures and
// a generated set shaped like the makers' files, against only reading the
// same files and against reading and decoding them: the ratios printed at the
// end are what parsing costs beyond that. Then a generated modular file of 500
// modules and one of 5000, whose time ratio stays near 10 while the parser is
// linear.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "gsd_generator.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "profibus/gsd_model.h"

namespace {

namespace fs = std::filesystem;

// Number of files in the generated set, each made by GsdGenerator::File(i) for i from 0 to 99.
constexpr int kGeneratedFiles = 100;
// Seed handed to GsdGenerator, held fixed so every run builds its generator the same way.
constexpr uint64_t kGeneratorSeed = 22;

// A named list of files with their total size. The name becomes the benchmark suffix (as in
// "ReadFiles/fixtures") and lets PrintRatios pair results, and bytes feeds SetBytesProcessed.
struct FileSet {
  std::string name;
  std::vector<fs::path> files;
  std::size_t bytes = 0;
};

// Takes every name ListFiles returns in the fixtures' gsd folder and sums sizes on disk;
// fs::file_size without an error_code throws if a listed file cannot be read.
FileSet Fixtures() {
  FileSet set{"fixtures", {}, 0};
  const fs::path folder = fs::path(TESSLAR_FIXTURES) / "gsd";
  for (const std::string& name : platform::ListFiles(folder)) {
    set.files.push_back(folder / name);
    set.bytes += fs::file_size(set.files.back());
  }
  return set;
}

// Written into a temporary folder, removed at the end.
class GeneratedFolder {
 public:
  GeneratedFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's buffer must be writable, and
    // afterwards pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "gsd-bench-XXXXXX").string();
    // No benchmark can run without the folder, so failing to create it aborts the process.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    bench::GsdGenerator generator(kGeneratorSeed);
    set_.name = "generated";
    for (int i = 0; i < kGeneratedFiles; ++i) {
      const fs::path file = dir_ / ("device_" + std::to_string(i) + ".gsd");
      const std::string text = generator.File(i);
      platform::WriteFileAtomic(file, text);
      set_.files.push_back(file);
      // Bytes come from the generated text, the same string WriteFileAtomic was given.
      set_.bytes += text.size();
    }
  }
  ~GeneratedFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const FileSet& set() const { return set_; }

 private:
  fs::path dir_;
  FileSet set_;
};

// Baseline of reading alone; DoNotOptimize on each result's data pointer keeps the read from being
// dropped by the optimizer.
void ReadFiles(benchmark::State& state, const FileSet& set) {
  for (auto _ : state) {
    for (const fs::path& file : set.files) benchmark::DoNotOptimize(platform::ReadFileBytes(file).data());
  }
  // Total bytes are set bytes times iterations. For example, a 2 MB set run 50 times reports 100
  // MB processed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
  state.counters["files"] = static_cast<double>(set.files.size());
}

// Second baseline: each file read, then passed through DecodeText.
void ReadAndDecode(benchmark::State& state, const FileSet& set) {
  for (auto _ : state) {
    for (const fs::path& file : set.files) {
      benchmark::DoNotOptimize(platform::DecodeText(platform::ReadFileBytes(file)).data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
}

// Decode_File as the program calls it; a refused fixture counts as parsed.
void Parse(benchmark::State& state, const FileSet& set) {
  // Reset at the start of each iteration, so the counters report one pass over the set and not a
  // sum over iterations.
  std::size_t modules = 0;
  std::size_t refused = 0;
  for (auto _ : state) {
    modules = 0;
    refused = 0;
    for (const fs::path& file : set.files) {
      // A fresh TGSD_File for each file so no list carries over between files; Decode_File works
      // from NameFile_GSD.
      profibus::TGSD_File gsd;
      gsd.NameFile_GSD = file;
      try {
        gsd.Decode_File();
      } catch (const profibus::GsdError&) {
        ++refused;
      }
      // Also counted after a GsdError, so a refused file adds whatever Modules_List held when it
      // threw.
      modules += gsd.Modules_List.size();
      benchmark::DoNotOptimize(gsd.Modules_List.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
  state.counters["modules"] = static_cast<double>(modules);
  state.counters["refused"] = static_cast<double>(refused);
}

// Windows-1252 text with CR LF line ends, as the files come.
std::string ModularGsd(int modules) {
  // \xB0 puts a single non-ASCII byte into the header, so decoding has at least one byte outside
  // ASCII to convert.
  std::string text =
      "#Profibus_DP\r\nGSD_Revision = 3\r\nVendor_Name = \"Bench Works\"\r\nModel_Name = \"Bench \xB0 modular\"\r\n"
      "Ident_Number = 0x1B1B\r\nModular_Station = 1\r\nMax_Module = 244\r\nMax_Input_Len = 244\r\n"
      "Max_Output_Len = 244\r\n12M_supp = 1\r\nMaxTsdr_12M = 800\r\n";
  // Eight PrmText blocks of eight values, the targets 1 to 8 that each Prm_Text_Ref below points
  // at.
  for (int t = 1; t <= 8; ++t) {
    text += "PrmText = " + std::to_string(t) + "\r\n";
    for (int v = 0; v < 8; ++v) text += "Text(" + std::to_string(v) + ") = \"value " + std::to_string(v) + "\"\r\n";
    text += "EndPrmText\r\n";
  }
  for (int d = 1; d <= 16; ++d) {
    const std::string n = std::to_string(d);
    text += "ExtUserPrmData = " + n + " \"Parameter " + n + "\" ; comment\r\n";
    // Alternates the data line: even d gets Unsigned8, odd d a BitArea.
    text += d % 2 == 0 ? "Unsigned8 1 0-255\r\n" : "BitArea(4-7) 2 0-15\r\n";
    // (d - 1) % 8 + 1 maps d from 1 to 16 onto texts 1 to 8. For example, d = 9 gives 1.
    text += "Prm_Text_Ref = " + std::to_string((d - 1) % 8 + 1) + "\r\nEndExtUserPrmData\r\n";
  }
  // The value list runs past a backslash at the line end onto the next line.
  text += "Ext_User_Prm_Data_Const(0) = 0x00,0x00,0x00,\\\r\n0x00\r\nExt_User_Prm_Data_Ref(1) = 2\r\n";
  for (int m = 1; m <= modules; ++m) {
    const std::string n = std::to_string(m);
    // The module's number stands alone on the line after its Module line.
    text += "Module = \"Module " + n + "\" 0x13,0x42,0x3F,0x00,0x01,0xC1,0x07,0x03 ; mixed\r\n" + n + "\r\n";
    text += "Ext_Module_Prm_Data_Len = 4\r\nExt_User_Prm_Data_Const(0) = 0x01,0x02,\\\r\n0x03,0x04\r\n";
    // For module 500, Ref(1) is 500 % 16 + 1 = 5 and Ref(3) is 507 % 16 + 1 = 12.
    text += "Ext_User_Prm_Data_Ref(1) = " + std::to_string(m % 16 + 1) + "\r\n";
    text += "Ext_User_Prm_Data_Ref(3) = " + std::to_string((m + 7) % 16 + 1) + "\r\nEndModule\r\n";
  }
  return text;
}

void ParseModular(benchmark::State& state) {
  // Built once outside the timed loop, so only DecodeTextLines and DecodeLines are timed; range(0)
  // is 500 or 5000, from the Arg calls in main.
  const std::string bytes = ModularGsd(static_cast<int>(state.range(0)));
  std::size_t modules = 0;
  for (auto _ : state) {
    profibus::TGSD_File gsd;
    gsd.DecodeLines(platform::DecodeTextLines(bytes));
    modules = gsd.Modules_List.size();
    benchmark::DoNotOptimize(gsd.Modules_List.data());
  }
  // A parse that lost modules would look faster, so a count other than range(0) marks the run as
  // failed instead of reporting its time.
  if (modules != static_cast<std::size_t>(state.range(0))) state.SkipWithError("modules lost");
  state.SetItemsProcessed(state.iterations());  // files
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  // Measured after timing: the raw bytes split into lines, reported beside the time.
  state.counters["lines"] = static_cast<double>(platform::SplitLines(bytes).size());
}

void PrintRatios(const bench::Times& times, const std::vector<const FileSet*>& sets) {
  for (const FileSet* set : sets) {
    const std::string& n = set->name;
    // Names match those registered in main. A pair is printed only when both ratios are above
    // zero.
    const double read = times.Ratio("Parse/" + n, "ReadFiles/" + n);
    const double decode = times.Ratio("Parse/" + n, "ReadAndDecode/" + n);
    if (read > 0 && decode > 0) {
      std::printf("%s (%zu files, %.2f MB): parse / read %.2f, parse / read and decode %.2f\n", n.c_str(),
                  set->files.size(), static_cast<double>(set->bytes) / 1e6, read, decode);
    }
  }
  // Ten times the modules should take about ten times as long; a ratio well above 10 means the
  // work grows faster than the module count.
  const double linear = times.Ratio("ParseModular/5000", "ParseModular/500");
  if (linear > 0) std::printf("time ratio 5000 / 500 modules: %.2f (linear: about 10)\n", linear);
}

}  // namespace

int main(int argc, char** argv) {
  const FileSet fixtures = Fixtures();
  // Lives until main returns, so the temporary files exist for every benchmark run and are removed
  // only afterwards.
  const GeneratedFolder generated;
  // Raw pointers into fixtures and generated, both of which outlive bench::Main and every lambda
  // that captures set.
  const std::vector<const FileSet*> sets = {&fixtures, &generated.set()};
  return bench::Main(
      argc, argv,
      [&](int iterations) {
        for (const FileSet* set : sets) {
          bench::Add(
              "ReadFiles/" + set->name, [set](benchmark::State& s) { ReadFiles(s, *set); }, iterations);
          bench::Add(
              "ReadAndDecode/" + set->name, [set](benchmark::State& s) { ReadAndDecode(s, *set); }, iterations);
          bench::Add(
              "Parse/" + set->name, [set](benchmark::State& s) { Parse(s, *set); }, iterations);
        }
        // Registered once with two arguments, which gives the names ParseModular/500 and
        // ParseModular/5000 that PrintRatios looks up.
        bench::Add("ParseModular", ParseModular, iterations)->Arg(500)->Arg(5000);
      },
      [&](const bench::Times& times) { PrintRatios(times, sets); });
}
