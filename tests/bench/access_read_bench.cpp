// Reads small and empty access files (BACnet master, the three CANopen files,
// the BACnet set-access view) from their bytes, against only parsing the same
// bytes as XML: what the tables behind the readers cost beyond the document.
// Argument: the rows in each section (0: an empty file, its sections empty).
// "--iterations=N" first runs each exactly N times.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench_main.h"
#include "gateway/bacnet_master_file.h"
#include "gateway/bacnet_set_access_tables.h"
#include "gateway/canopen_file.h"
#include "platform/xml.h"

namespace {

// The second argument of every benchmark here; PrintRatios builds the run names from the same
// constant, so changing it keeps the two in step.
constexpr int kSmallRows = 5;

// Builds `rows` empty <row/> elements, each attribute set to the row's 1-based number: rows 2 with
// {"A", ""} gives <row A="1"/><row A="2"/>. Empty attribute names are skipped, and rows 0 gives an
// empty string.
std::string Rows(int rows, std::span<const std::string_view> attributes) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    text += "<row";
    for (const std::string_view attribute : attributes) {
      if (attribute.empty()) continue;
      text.append(" ").append(attribute).append("=\"").append(std::to_string(r + 1)).append("\"");
    }
    text += "/>";
  }
  return text;
}

// Wraps the rows in <name>…</name>; with 0 rows the section is still written, just empty
// (<name></name>).
std::string Section(std::string_view name, int rows, std::span<const std::string_view> attributes) {
  std::string text;
  text.append("<").append(name).append(">").append(Rows(rows, attributes)).append("</").append(name).append(">");
  return text;
}

// One master document, returned in a vector so it has the same signature as the other kinds and
// can be handed to Parse.
std::vector<std::string> MasterFiles(int rows) {
  return {std::string("<") + gateway::kBacnetMasterRoot + ">" +
         Section(gateway::kBacnetMasterReadSection, rows, gateway::kReadAttributes) +
         Section(gateway::kBacnetMasterWriteSection, rows, gateway::kWriteAttributes) + "</" +
         gateway::kBacnetMasterRoot + ">"};
}

// The order matters: ReadCanopen pairs files[k] with kCanopenFiles[k], and CanopenFiles builds its
// texts by walking this same array.
constexpr gateway::CanopenFile kCanopenFiles[] = {gateway::CanopenFile::kPdo, gateway::CanopenFile::kSdoClient,
                                                 gateway::CanopenFile::kSdoServer};

// The root and the section names and attributes come from the layout the gateway keeps for each
// file, so the text follows whatever sections that layout lists.
std::string CanopenFileText(gateway::CanopenFile file, int rows) {
  const gateway::CanopenFileLayout& shape = gateway::LayoutOf(file);
  std::string text;
  text.append("<").append(shape.root).append(">");
  for (const gateway::CanopenSection& section : shape.sections) text += Section(section.name, rows, section.attributes);
  return text.append("</").append(shape.root).append(">");
}

// The same seven attributes are used for both the read and the write section of the set-access
// file.
constexpr std::string_view kSetAccessAttributes[] = {"Data_Type", "Eng_Unit", "ID_PROFIBUS", "Position",
                                                     "Bit",       "Length",   "Mnemonic"};
// The three files in turn: one iteration reads each once.
std::vector<std::string> CanopenFiles(int rows) {
  std::vector<std::string> files;
  for (const gateway::CanopenFile file : kCanopenFiles) files.push_back(CanopenFileText(file, rows));
  return files;
}

// Unlike the master and CANopen texts, the root and section names here are written out in this
// file rather than taken from gateway constants.
std::vector<std::string> SetAccessFiles(int rows) {
  return {"<BACnet_SetAccess>" + Section("BACnet_in_Read", rows, kSetAccessAttributes) +
          Section("BACnet_in_Write", rows, kSetAccessAttributes) + "</BACnet_SetAccess>"};
}

// The documents are built before the loop, so only the parse is timed. Each iteration parses every
// file of the kind (three for CANopen), which is the same work one ReadCanopen iteration starts
// from.
void Parse(benchmark::State& state, std::vector<std::string> (*files_of)(int)) {
  const std::vector<std::string> files = files_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::string& bytes : files) benchmark::DoNotOptimize(platform::XmlDocument::Parse(bytes));
  }
}

void ReadMaster(benchmark::State& state) {
  const std::string bytes = MasterFiles(static_cast<int>(state.range(0))).front();
  for (auto _ : state) {
    // The parse sits inside the timed loop, so the Read figure includes it, and PrintRatios reads
    // it against parsing alone.
    const gateway::BacnetMasterLoad load = gateway::ReadBacnetMasterAccess(platform::XmlDocument::Parse(bytes));
    // A size taken from the loaded table gives the optimizer a result it must keep, so the reading
    // is not dropped.
    benchmark::DoNotOptimize(load.tables.read.Cells(1, 1).size());
  }
}

void ReadCanopen(benchmark::State& state) {
  const std::vector<std::string> files = CanopenFiles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // k indexes both the texts and kCanopenFiles, so each text is read as the file kind it was
    // built from.
    for (std::size_t k = 0; k < files.size(); ++k) {
      const gateway::CanopenAccessLoad load =
          gateway::ReadCanopenAccess(kCanopenFiles[k], platform::XmlDocument::Parse(files[k]));
      benchmark::DoNotOptimize(load.tables.sga.Cells(1, 1).size());
    }
  }
}

void ReadSetAccess(benchmark::State& state) {
  const std::string bytes = SetAccessFiles(static_cast<int>(state.range(0))).front();
  for (auto _ : state) {
    const gateway::BacnetSetAccessView view =
        gateway::ReadBacnetSetAccessView(platform::XmlDocument::Parse(bytes), "BACnet_SetAccess.xml");
    benchmark::DoNotOptimize(view.tables.read.Cells(1, 1).size());
  }
}

// The order must match kFiles and kReads in main, which are indexed with the same k. The names
// give "Parse/Master" and "ReadMaster".
constexpr const char* kKinds[] = {"Master", "Canopen", "SetAccess"};

// Per file kind and size, reading against parsing alone.
void PrintRatios(const bench::Times& times) {
  for (const char* kind : kKinds) {
    // The library adds each Arg to the name, so this looks up e.g. "ReadCanopen/5" against
    // "Parse/Canopen/5".
    for (const std::string& arg : {std::string("0"), std::to_string(kSmallRows)}) {
      const double ratio = times.Ratio(std::string("Read") + kind + "/" + arg, std::string("Parse/") + kind + "/" + arg);
      // Ratio is negative when a run is missing, for example one left out by a benchmark filter,
      // and then its line is not printed.
      if (ratio > 0) std::printf("%s, %s rows: read / parse %.1f\n", kind, arg.c_str(), ratio);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using Files = std::vector<std::string> (*)(int);
  constexpr Files kFiles[] = {MasterFiles, CanopenFiles, SetAccessFiles};
  constexpr void (*kReads[])(benchmark::State&) = {ReadMaster, ReadCanopen, ReadSetAccess};
  return bench::Main(
      argc, argv,
      [&](int iterations) {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
          // Parse takes a second argument, so each kind gets a lambda that captures its text
          // builder.
          const Files files = kFiles[k];
          bench::Add(
              std::string("Parse/") + kKinds[k], [files](benchmark::State& s) { Parse(s, files); }, iterations)
              ->Arg(0)
              ->Arg(kSmallRows)
              ->Unit(benchmark::kMicrosecond);
          bench::Add(std::string("Read") + kKinds[k], kReads[k], iterations)
              ->Arg(0)
              ->Arg(kSmallRows)
              ->Unit(benchmark::kMicrosecond);
        }
      },
      PrintRatios);
}
