// Composes the variant-0 image of a full network (126 slaves, each from a
// modular GSD file, with eight modules and their parameters) from its project
// files, against only reading the same files, and against reading them with
// their parsers (XML documents, the network reader, the GSD decoder): what
// any composition must pay before its own work. Argument: how many distinct
// GSD files the slaves share (4: a plant of a few device types; 126: one each).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_main.h"
#include "image/device_image.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "profibus/gsd_model.h"
#include "profibus/network_files.h"

namespace {

namespace fs = std::filesystem;

// ParseFiles checks that this many slaves come back from Net_Profi.xml.
constexpr int kSlaves = 126;
// Module references are reduced modulo this number, so every slave's module exists in its GSD
// file.
constexpr int kModulesPerFile = 40;
constexpr int kModulesPerSlave = 8;

// The same type always gives the same text: four PrmText lists of eight texts, eight parameter
// definitions that alternate between BitArea and Unsigned8, then the modules. Ident_Number appends
// the decimal 10 + type % 90, so type 0 gives 0x1B10 and type 3 gives 0x1B13.
std::string ModularGsd(int type) {
  std::string text = "#Profibus_DP\r\nGSD_Revision = 3\r\nVendor_Name = \"Bench Works\"\r\nModel_Name = \"Bench " +
                     std::to_string(type) + "\"\r\nIdent_Number = 0x1B" + std::to_string(10 + type % 90) +
                     "\r\nModular_Station = 1\r\nMax_Module = 32\r\nSync_Mode_supp = 1\r\nFreeze_Mode_supp = 1\r\n"
                     "Max_User_Prm_Data_Len = 64\r\n";
  for (int t = 1; t <= 4; ++t) {
    text += "PrmText = " + std::to_string(t) + "\r\n";
    for (int v = 0; v < 8; ++v) text += "Text(" + std::to_string(v) + ") = \"value " + std::to_string(v) + "\"\r\n";
    text += "EndPrmText\r\n";
  }
  for (int d = 1; d <= 8; ++d) {
    const std::string n = std::to_string(d);
    text += "ExtUserPrmData = " + n + " \"Parameter " + n + "\"\r\n";
    text += d % 2 == 0 ? "Unsigned8 1 0-255\r\n" : "BitArea(4-7) 2 0-15\r\n";
    // Spreads the definitions over the four text lists in turn: d = 5 gives list 1 and d = 8 gives
    // list 4.
    text += "Prm_Text_Ref = " + std::to_string((d - 1) % 4 + 1) + "\r\nEndExtUserPrmData\r\n";
  }
  text += "Ext_User_Prm_Data_Const(0) = 0x00,0x00,0x00,0x00\r\nExt_User_Prm_Data_Ref(1) = 2\r\n";
  for (int m = 1; m <= kModulesPerFile; ++m) {
    text += "Module = \"Module " + std::to_string(m) + "\" 0x13,0x42,0x3F,0x00,0x01,0xC1,0x07,0x03\r\n";
    text += "Ext_Module_Prm_Data_Len = 4\r\nExt_User_Prm_Data_Const(0) = 0x01,0x02,0x03,0x04\r\n";
    // Each module refers to one of the eight definitions: m = 7 gives 8 and m = 8 gives 1.
    text += "Ext_User_Prm_Data_Ref(1) = " + std::to_string(m % 8 + 1) + "\r\nEndModule\r\n";
  }
  return text;
}

std::string GsdName(int index) { return "bench_" + std::to_string(index) + ".gsd"; }

// A project folder in the temporary folder, removed at the end.
class BenchProject {
 public:
  // mkdtemp fills in the XXXXXX of the writable string and creates a folder of its own. Without
  // that folder there is no project, so the process stops.
  explicit BenchProject(int gsd_files) {
    std::string pattern = (fs::temp_directory_path() / "compose-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    // bin is created but left out of Files, so ReadFiles does not count it.
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "GSD_File");
    Write("pargen.xml",
          "<Par_Gen><Profi_ID>126</Profi_ID><Profi_Baud>7</Profi_Baud><Modbus_Baud>7</Modbus_Baud>"
          "<Modbus_Parity>0</Modbus_Parity><Modbus_Answer_Delay>0</Modbus_Answer_Delay><Eth_IP1>192</Eth_IP1>"
          "<Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4><Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2>"
          "<Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4></Par_Gen>");
    Write("Profi_Opt.xml",
          "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");
    // File g holds the text of type g % 4. With 126 files the names differ, but there are only
    // four distinct contents.
    for (int g = 0; g < gsd_files; ++g) Write("GSD_File/" + GsdName(g), ModularGsd(g % 4));

    std::vector<profibus::Device> devices;
    for (int a = 0; a < kSlaves; ++a) {
      profibus::Device d;
      d.ID = a;
      d.ID_Modbus = a;
      // Slave a uses GSD file a % gsd_files: with 4, the slaves cycle through four files; with
      // 126, each slave has its own.
      d.Nome_GDS = GsdName(a % gsd_files);
      d.Model_N = "Bench";
      d.Vendor_N = "Bench Works";
      d.Index_N = 0x1B10;
      d.Prm_Data_Len = 64;
      d.Prm_Data = {0, 0, 0, 0};
      d.Prm_Data_Modify = {0, 0x20, 0, 0};
      d.Num_Inp = 40;
      d.Num_Out = 40;
      d.Min_Slave_Intervall = 1;
      d.Ena_Sync = 1;
      for (int m = 0; m < kModulesPerSlave; ++m) {
        profibus::TModulo module;
        // Keeps the reference in 1..kModulesPerFile and varies it by slave and slot: a = 1, m = 2
        // gives (7 + 10) % 40 + 1 = 18.
        module.Riferimanto = (a * 7 + m * 5) % kModulesPerFile + 1;
        d.Mod_Sel.push_back(module);
        profibus::TModulo_Prm_Data prm;
        prm.Len_User_Prm_Data = 4;
        prm.User_Prm_Data = {9, 8, 7, static_cast<uint8_t>(m)};
        d.Prm_Data_Module.push_back(prm);
      }
      devices.push_back(std::move(d));
    }
    profibus::NetProfiDocument(devices).SaveFile(dir_ / "Net_Profi.xml");
  }
  // The error_code overload of remove_all does not throw, so an error while removing the folder
  // cannot escape the destructor.
  ~BenchProject() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  // Every regular file under the project, including those in GSD_File. A file is skipped only when
  // its direct parent is bin.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_regular_file() && entry.path().parent_path() != dir_ / "bin") files.push_back(entry.path());
    }
    return files;
  }

 private:
  void Write(const std::string& name, const std::string& text) { platform::WriteFileAtomic(dir_ / name, text); }
  fs::path dir_;
};

// The project is built before the loop, so only BuildDeviceImage is timed, and the same store
// composes again on each iteration.
void Compose(benchmark::State& state) {
  const BenchProject project(static_cast<int>(state.range(0)));
  core::StoreContext context;
  context.variant = 0;
  context.project_dir = project.dir();
  core::ConfigStore store(context);
  for (auto _ : state) {
    try {
      store.BuildDeviceImage();
    } catch (const core::CompositionError& error) {
      // Stops at the first composition error, so a failing project reports the error and no time.
      state.SkipWithError(error.what());
      break;
    }
    benchmark::DoNotOptimize(store.g_image.data());
  }
  // An image no larger than the header plus the station table means no slave data was placed. This
  // checks the image left by the last iteration.
  if (store.g_image.size() <= core::kImageHeaderBytes + core::kStationTableBytes)
    state.SkipWithError("no slaves placed");
  state.counters["image_bytes"] = static_cast<double>(store.g_image.size());
}

void ReadFiles(benchmark::State& state) {
  const BenchProject project(static_cast<int>(state.range(0)));
  const std::vector<fs::path> files = project.Files();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the bytes of a single pass over the files.
    bytes = 0;
    for (const fs::path& file : files) bytes += platform::ReadFileBytes(file).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Loads the two XML settings files, reads the network and decodes each GSD file once per
// iteration. With argument 4 that is four decodes, with 126 it is 126.
void ParseFiles(benchmark::State& state) {
  const int gsd_files = static_cast<int>(state.range(0));
  const BenchProject project(gsd_files);
  std::size_t slaves = 0;
  for (auto _ : state) {
    for (const char* name : {"pargen.xml", "Profi_Opt.xml"}) {
      const platform::XmlDocument document = platform::XmlDocument::LoadFile(project.dir() / name);
      benchmark::DoNotOptimize(document.Root());
    }
    slaves = profibus::ReadNetProfi(platform::XmlDocument::LoadFile(project.dir() / "Net_Profi.xml"), 0).size();
    for (int g = 0; g < gsd_files; ++g) {
      profibus::TGSD_File gsd;
      gsd.NameFile_GSD = project.dir() / "GSD_File" / GsdName(g);
      gsd.Decode_File();
      benchmark::DoNotOptimize(gsd.Modules_List.data());
    }
  }
  // Checks the count from the last iteration's read of Net_Profi.xml.
  if (slaves != kSlaves) state.SkipWithError("slaves lost");
}

// Both ratios are needed before a line is printed. The "4" and "126" here must match the Args
// given in main.
void PrintRatios(const bench::Times& times) {
  for (const char* arg : {"4", "126"}) {
    const double read = times.Ratio(std::string("Compose/") + arg, std::string("ReadFiles/") + arg);
    const double parse = times.Ratio(std::string("Compose/") + arg, std::string("ParseFiles/") + arg);
    if (read > 0 && parse > 0) {
      std::printf("%s GSD files: compose / read %.1f, compose / read and parse %.2f\n", arg, read, parse);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(
      argc, argv,
      [](int iterations) {
        using Fn = void (*)(benchmark::State&);
        for (const auto& [name, fn] :
             {std::pair<const char*, Fn>{"Compose", Compose}, {"ReadFiles", ReadFiles}, {"ParseFiles", ParseFiles}}) {
          // Every benchmark runs with the same two GSD file counts that PrintRatios looks up.
          bench::Add(name, fn, iterations)->Arg(4)->Arg(126);
        }
      },
      PrintRatios);
}
