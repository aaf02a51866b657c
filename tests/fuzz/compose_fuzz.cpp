// Composes a fixed project with one of its files replaced by the input: the
// first byte picks the file (bits 0-1: "pargen.xml", "Net_Profi.xml",
// "Profi_Opt.xml") and the variant (bits 2-3), the rest is its content. A
// composition that stops must leave "bank.bin" as it was; one that succeeds
// must have written its image, with a consistent header sum and station
// table. Anything else, an exception other than the composer's or a sanitizer
// report is a finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../support/memory_temp.h"
#include "image/device_image.h"

namespace {

namespace fs = std::filesystem;

// Every key of every variant, so each variant composes it.
constexpr std::string_view kPargen =
    "<Par_Gen><Profi_ID>20</Profi_ID><Profi_Baud>10</Profi_Baud><Modbus_Baud>7</Modbus_Baud>"
    "<Modbus_Parity>1</Modbus_Parity><Modbus_Answer_Delay>250</Modbus_Answer_Delay><Eth_IP1>192</Eth_IP1>"
    "<Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4><Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2>"
    "<Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4><Eth_EN_GAT>1</Eth_EN_GAT><Eth_GAT1>192</Eth_GAT1>"
    "<Eth_GAT2>168</Eth_GAT2><Eth_GAT3>0</Eth_GAT3><Eth_GAT4>1</Eth_GAT4><Eth_PORT>502</Eth_PORT>"
    "<DN_ID_Device>3</DN_ID_Device><DN_Baud>2</DN_Baud><DN_Num_Byte_IN>30</DN_Num_Byte_IN>"
    "<DN_Num_Byte_OUT>25</DN_Num_Byte_OUT><BACnet_Device_Name>bacnet_name1</BACnet_Device_Name>"
    "<BACnet_Device_Identifier>12345</BACnet_Device_Identifier><CANopen_ID>5</CANopen_ID>"
    "<CANopen_Baud>8</CANopen_Baud><CANopen_Net_Operational>1</CANopen_Net_Operational>"
    "<CANopen_Delay>10</CANopen_Delay></Par_Gen>";

// The shared rest of both slaves: the same GSD file (written by FuzzProject), the same parameters
// and the same three selected modules. The two slaves differ only in their heads.
constexpr std::string_view kSlaveTail =
    "<Use_Usr_PRM_Manually>0</Use_Usr_PRM_Manually><Len_Usr_PRM_Manually>0</Len_Usr_PRM_Manually>"
    "<Data_Usr_PRM_Manually/><Name_GSD>fx.gsd</Name_GSD><Model_N>FX-1</Model_N><Vendor_N>Fixture</Vendor_N>"
    "<Index_N>4660</Index_N><Prm_Data_Len>2</Prm_Data_Len><Prm_Data><Prm>0</Prm><Prm>10</Prm></Prm_Data>"
    "<Prm_Data_Modify><Prm>0</Prm><Prm>10</Prm></Prm_Data_Modify><Num_Inp>2</Num_Inp><Num_Out>3</Num_Out>"
    "<Mod_Sel><Module><Refer>1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>"
    "<Module><Refer>3</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>"
    "<Module><Refer>268435455</Refer><Desc_Mod>Hand</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
    "<Data_Conf_Mod><Byte_Conf>33</Byte_Conf><Byte_Conf>16</Byte_Conf></Data_Conf_Mod></Module></Mod_Sel>"
    "<Mod_Sel_Prm><Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module><Module><Len_Data_Prm>1</Len_Data_Prm>"
    "<Data_Prm><Data>9</Data></Data_Prm></Module><Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module>"
    "</Mod_Sel_Prm><Min_Slave_Intervall>1</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>"
    "<Send_in_Broadcast>0</Send_in_Broadcast></Device>";

// Two slaves at addresses 3 and 9; only the first has an ID_Modbus.
std::string NetProfi() {
  const std::string head_a =
      "<Device><ID>3</ID><ID_Modbus>5</ID_Modbus><Enable_Sync>1</Enable_Sync><Enable_Freeze>0</Enable_Freeze>"
      "<Reset_Data_PROFI>1</Reset_Data_PROFI><Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1000</TO_Modbus>";
  const std::string head_b =
      "<Device><ID>9</ID><Enable_Sync>0</Enable_Sync><Enable_Freeze>1</Enable_Freeze>"
      "<Reset_Data_PROFI>0</Reset_Data_PROFI><Reset_Data_Modbus>0</Reset_Data_Modbus><TO_Modbus>1000</TO_Modbus>";
  return "<NETWORK_PROFIBUS>" + head_a + std::string(kSlaveTail) + head_b + std::string(kSlaveTail) +
         "</NETWORK_PROFIBUS>";
}

constexpr std::string_view kProfiOpt =
    "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>";

// The GSD file that both slaves name. It is written once per process because no input can replace
// it.
constexpr std::string_view kGsd =
    "#Profibus_DP\nVendor_Name = \"Fixture\"\nModel_Name = \"FX-1\"\nIdent_Number = 0x1234\n"
    "Sync_Mode_supp = 1\nFreeze_Mode_supp = 1\nModular_Station = 1\nMax_Module = 4\n"
    "Module = \"In 2 Byte\" 0x11\nEndModule\nModule = \"Out 2 Byte\" 0x21\nEndModule\n"
    "Module = \"Out 1 Prm\" 0x20\nExt_Module_Prm_Data_Len = 2\nExt_User_Prm_Data_Const(0) = 0x05,0x06\nEndModule\n";

// bank.bin gets this content before each run, so a stopped composition that still wrote the file
// shows up as a mismatch.
constexpr std::string_view kSentinel = "image of an earlier composition";
// Indexed by bits 2-3 of the first byte; kFiles is indexed by bits 0-1. For example, 0x09 gives
// bits 0-1 = 1 (Net_Profi.xml) and bits 2-3 = 2 (variant 7). Entry 3 of kFiles repeats pargen.xml,
// so all four values choose a file.
constexpr int kVariants[] = {10, 0, 7, 8};
constexpr const char* kFiles[] = {"pargen.xml", "Net_Profi.xml", "Profi_Opt.xml", "pargen.xml"};

void Put(const fs::path& file, std::string_view bytes) {
  // A failed write aborts, because the checks would otherwise run against the wrong content.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

std::string Get(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // An unreadable or missing file gives an empty string, which never equals the sentinel.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The project folder, on tmpfs where there is one, removed at exit.
class FuzzProject {
 public:
  // Only the folders and the GSD file are made here. The XML files are rewritten for each input.
  FuzzProject() {
    std::string pattern = (test_support::MemoryTempParent() / "compose-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "GSD_File");
    Put(dir_ / "GSD_File" / "fx.gsd", kGsd);
  }
  ~FuzzProject() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Built on first use and kept for the process, so the folder is removed once, at exit.
const fs::path& Project() {
  static const FuzzProject project;
  return project.dir();
}

// Reads four bytes starting at at as a little-endian value.
uint32_t Le32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

// The header sum, and block addresses that walk the blocks as their length bytes say.
void CheckImage(const std::vector<uint8_t>& image, int variant) {
  // Variant 10 may use the larger CAN image limit.
  const std::size_t limit = variant == 10 ? core::kCanImageMaxBytes : core::kImageMaxBytes;
  // The image must hold at least the header and the station table; this also keeps the reads below
  // in range.
  if (image.size() < core::kImageHeaderBytes + core::kStationTableBytes || image.size() > limit) std::abort();
  uint32_t sum = 0;
  // The last four header bytes hold the sum of all the header bytes before them.
  for (std::size_t i = 0; i < core::kImageHeaderBytes - 4; ++i) sum += image[i];
  if (Le32(image, core::kImageHeaderBytes - 4) != sum) std::abort();
  // next walks the blocks that follow the station table, in the order the entries name them.
  std::size_t next = core::kImageHeaderBytes + core::kStationTableBytes;
  for (std::size_t a = 0; a < core::kStationCount; ++a) {
    const std::size_t entry = core::kImageHeaderBytes + a * core::kStationEntryBytes;
    const uint8_t kind = image[entry];
    for (std::size_t block = 0; block < 3; ++block) {
      // Each entry holds three block addresses at offsets 8, 12 and 16.
      const uint32_t address = Le32(image, entry + 8 + 4 * block);
      // Stations that are not slaves must have all three addresses zero.
      if (kind != core::kStationSlave && kind != core::kStationSlaveFromDevice) {
        if (address != 0) std::abort();
        continue;
      }
      // A block's address is kImageDeviceAddress plus its offset in the image. Its first byte is
      // its length, so a block starting with 5 spans 6 bytes and moves next on by 6.
      if (address != core::kImageDeviceAddress + next || next >= image.size()) std::abort();
      next += std::size_t{image[next]} + 1;
    }
  }
  // The blocks must end exactly at the end of the image, with nothing unaccounted for.
  if (next != image.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte, so it is skipped.
  if (size == 0) return 0;
  const fs::path& project = Project();
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int variant = kVariants[(data[0] >> 2) & 3];
  const std::string net_profi = NetProfi();
  // All three files are reset for each input, because an earlier input may have replaced any of
  // them. The chosen file is then overwritten with the content.
  Put(project / "pargen.xml", kPargen);
  Put(project / "Net_Profi.xml", net_profi);
  Put(project / "Profi_Opt.xml", kProfiOpt);
  Put(project / kFiles[data[0] & 3], content);
  Put(project / "bin" / "bank.bin", kSentinel);

  core::StoreContext context;
  context.variant = variant;
  context.project_dir = project;
  core::ConfigStore store(context);
  // An error text means the composition stopped.
  const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
  const std::string written = Get(project / "bin" / "bank.bin");
  // A stopped composition must leave bank.bin holding the sentinel.
  if (error) {
    if (written != kSentinel) std::abort();
    return 0;
  }
  // On success, the file must hold exactly the image kept in the store.
  if (written != std::string(store.g_image.begin(), store.g_image.end())) std::abort();
  CheckImage(store.g_image, variant);
  return 0;
}
