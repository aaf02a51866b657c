/*
 * Tests the variant table and what is derived from it. This covers identity strings, settings file
 * names, whether options are available, the update dialog kind, the main window's step layout, the
 * paths set_files fills in, the web addresses, and the CSV extension helper. Variant(v) serves v
 * from 0 to kVariantCount-1. StepLayoutFor gives a place and visibility for each control, and
 * set_files derives every file path from g_project_dir.
 */
#include "core/variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "core/program_state.h"
#include "core/web_links.h"

namespace {

using core::StepLayoutFor;

TEST(Variants, IdentityOfTheDeliveredBuildAndItsNeighbours) {
  // Title strings are compared byte for byte, including the doubled spaces.
  EXPECT_EQ(core::WindowTitle(10), "Korvex - Configurator KS48102 -  PROFIBUS Master /  DeviceNet Slave");
  EXPECT_EQ(core::WindowTitle(4), "Korvex - Configurator KS48113 -  EtherNet/IP /  PROFIBUS Master");
  const core::VariantInfo& v10 = core::Variant(10);
  EXPECT_EQ(v10.product_code, "KS48102");
  EXPECT_EQ(v10.description, "PROFIBUS Master /  DeviceNet Slave - Converter");
  EXPECT_EQ(v10.device_code, "KD48102");
  EXPECT_EQ(v10.version, "1.000");
  EXPECT_EQ(v10.manual_code, "KM48102");
  EXPECT_EQ(v10.update_dialog, core::UpdateDialog::kCan);
  // The about box differs from the main window in variants 4 and 8 only.
  for (int v = 0; v < core::kVariantCount; ++v) {
    const core::VariantInfo& info = core::Variant(v);
    EXPECT_EQ(info.about_description == info.description, v != 4 && v != 8) << v;
  }
  EXPECT_EQ(core::Variant(4).about_description, "PROFIBUS Master / EtherNet/IP - Converter");
  EXPECT_EQ(core::Variant(8).about_description, "CANopen  / PROFIBUS Master - Converter");
}

TEST(Variants, CodesVersionsAndFilesFollowOnePattern) {
  // Both arrays are indexed by variant and need kVariantCount entries. The product, device and
  // manual codes of a variant share the same suffix.
  const char* suffix[] = {"11", "10", "08", "09", "13", "06", "14", "15", "07", "17", "02"};
  const char* version[] = {"1.400", "1.101", "1.501", "1.203", "1.001", "1.100",
                           "1.002", "1.000", "1.004", "1.000", "1.000"};
  for (int v = 0; v < core::kVariantCount; ++v) {
    const core::VariantInfo& info = core::Variant(v);
    EXPECT_EQ(info.product_code, std::string("KS481") + suffix[v]) << v;
    EXPECT_EQ(info.device_code, std::string("KD481") + suffix[v]) << v;
    EXPECT_EQ(info.manual_code, std::string("KM481") + suffix[v]) << v;
    EXPECT_EQ(info.version, version[v]) << v;
    // Every description ends in " - Converter".
    EXPECT_TRUE(std::regex_match(std::string(info.description), std::regex(".* - Converter"))) << v;
    // Variants 0 and 1 share one settings name pair, and all other variants share the other pair.
    EXPECT_EQ(core::SettingsFileName(v), v <= 1 ? "Tesslar_VORARu2Vuzuda-s.xml" : "Tesslar_VEZODa2Roz.xml") << v;
    EXPECT_EQ(core::SettingsIniName(v), v <= 1 ? "Tesslar_VORARu2Vuzuda-s.ini" : "Tesslar_VEZODa2Roz.ini") << v;
    // Options are unavailable only in variants 1 and 4, and only variant 10 uses the CAN update
    // dialog.
    EXPECT_EQ(info.options_available, v != 1 && v != 4) << v;
    EXPECT_EQ(info.update_dialog == core::UpdateDialog::kCan, v == 10) << v;
  }
}

// The expected layout of one variant: window height, Label1's top, the names of the visible steps
// below the network step, and the Update Device top.
struct LayoutCase {
  int variant;
  int height;
  int label1_top;
  // Visible step buttons after "PROFIBUS Network", in order of their top, and "Update Device"'s top.
  std::vector<std::string> steps;
  int update_top;
};

// Collects the visible controls in the step column (left 80) from top 244 down, sorted by top, so
// the order of the add calls does not affect the result.
std::vector<std::string> VisibleSteps(const core::StepLayout& l) {
  std::vector<std::pair<int, std::string>> shown;
  const auto add = [&](const core::ControlPlace& p, const char* name) {
    if (p.visible && p.left == 80 && p.top >= 244) shown.emplace_back(p.top, name);
  };
  add(l.btn_def_offset, "Define Offset");
  add(l.btn_profinet_xml, "PROFINET XML");
  add(l.btn_bacnet_access, "BACnet Access");
  add(l.btn_bacnet_object_map, "BACnet Object Map");
  add(l.btn_set_bacnet_access, "Set BACnet Access");
  add(l.update_device, "Update Device");
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> names;
  for (const auto& [top, name] : shown) names.push_back(name);
  return names;
}

TEST(Variants, StepLayoutOfEveryVariant) {
  // Each extra step row adds 44 to the height and to the Update Device top. For example, variant 7
  // has two steps before Update Device, which gives a height of 402+88=490 and a top of
  // 244+88=332.
  const LayoutCase cases[] = {
      {0, 402, 255, {"Update Device"}, 244},
      {1, 402, 255, {"Update Device"}, 244},
      {2, 402, 255, {"Update Device"}, 244},
      {3, 402, 255, {"Update Device"}, 244},
      {4, 446, 304, {"Define Offset", "Update Device"}, 288},
      {5, 446, 304, {"Define Offset", "Update Device"}, 288},
      {6, 446, 304, {"PROFINET XML", "Update Device"}, 288},
      {7, 490, 348, {"BACnet Access", "BACnet Object Map", "Update Device"}, 332},
      {8, 402, 255, {"Update Device"}, 244},
      {9, 446, 304, {"Set BACnet Access", "Update Device"}, 288},
      {10, 446, 304, {"Define Offset", "Update Device"}, 288},
  };
  for (const LayoutCase& c : cases) {
    const core::StepLayout l = StepLayoutFor(c.variant);
    EXPECT_EQ(l.client_height, c.height) << c.variant;
    // Shape1 always sits 101 above the bottom, so in variant 10 it is at 446-101=345.
    EXPECT_EQ(l.shape1_top, c.height - 101) << c.variant;
    EXPECT_EQ(l.label1_top, c.label1_top) << c.variant;
    EXPECT_EQ(l.label1_left, 565) << c.variant;
    EXPECT_EQ(VisibleSteps(l), c.steps) << c.variant;
    EXPECT_EQ(l.update_device.top, c.update_top) << c.variant;
    // The Ping button is hidden only in variant 10.
    EXPECT_EQ(l.btn_ping.visible, c.variant != 10) << c.variant;
    // "Step 5" labels the fifth row where there is one; "Step 6" only in variant 7.
    EXPECT_EQ(l.label6.visible, c.height > 402) << c.variant;
    if (l.label6.visible) EXPECT_EQ(l.label6.top, 304) << c.variant;
    EXPECT_EQ(l.label8.visible, c.variant == 7) << c.variant;
    // Nothing hidden stays over the step column.
    for (const core::ControlPlace* p : {&l.btn_def_offset, &l.btn_profinet_xml, &l.btn_bacnet_object_map,
                                        &l.btn_set_bacnet_access, &l.btn_bacnet_access}) {
      if (p->visible) EXPECT_EQ(p->left, 80) << c.variant;
    }
  }
}

TEST(Variants, SetFilesPointsEveryPathIntoTheProjectFolder) {
  // The common files are always set. The PDO and SDO files are set only for variant 8 and the
  // BACnet master file only for variant 9; otherwise they stay empty after the reset.
  for (const int v : {8, 9, 10}) {
    core::ResetProgramState();
    core::g_project_dir = "/p/PROJECTS/Demo";
    core::set_files(v);
    EXPECT_EQ(core::g_pargen_file, "/p/PROJECTS/Demo/pargen.xml");
    EXPECT_EQ(core::g_net_profi_file, "/p/PROJECTS/Demo/Net_Profi.xml");
    EXPECT_EQ(core::g_profi_opt_file, "/p/PROJECTS/Demo/Profi_Opt.xml");
    EXPECT_EQ(core::g_def_offset_file, "/p/PROJECTS/Demo/DefOffset.xml");
    EXPECT_EQ(core::g_bacnet_set_access_file, "/p/PROJECTS/Demo/BACnet_SetAccess.xml");
    EXPECT_EQ(core::g_pdo_access_file.empty(), v != 8);
    EXPECT_EQ(core::g_sdo_client_access_file.empty(), v != 8);
    EXPECT_EQ(core::g_sdo_server_access_file.empty(), v != 8);
    EXPECT_EQ(core::g_bacnet_master_access_file.empty(), v != 9);
  }
  core::set_files(9);
  EXPECT_EQ(core::g_bacnet_master_access_file, "/p/PROJECTS/Demo/BACnet_Master_Access.xml");
  core::set_files(8);
  EXPECT_EQ(core::g_sdo_client_access_file, "/p/PROJECTS/Demo/SDO_Client_Access.xml");
  // ProjectDirFor drops a leading backslash or slash from the name, and an empty name gives the
  // root itself.
  EXPECT_EQ(core::ProjectDirFor("/r", "\\Demo"), core::ProjectDirFor("/r", "Demo"));
  EXPECT_EQ(core::ProjectDirFor("/r", "/Demo"), "/r/Demo");
  EXPECT_EQ(core::ProjectDirFor("/r", ""), "/r");
  core::ResetProgramState();
}

TEST(Variants, WebAddressesComeFromTheSiteSetting) {
  // The addresses are MakerWebSite plus a fixed path. The product page uses the product code and
  // the download page uses the device code, and UpdateAnchor wraps the download address in an
  // opening anchor tag.
  EXPECT_EQ(core::ProductPageUrl(10), core::MakerWebSite() + "/HOME/default.asp?frompg=KS48102");
  EXPECT_EQ(core::UpdateAnchor(10), "<a href=\"" + core::MakerWebSite() + "/Home/download/download.asp#KD48102\">");
  EXPECT_EQ(core::DownloadPageUrl(7), core::MakerWebSite() + "/Home/download/download.asp#KD48115");
}

TEST(Variants, CsvExtensionIsAppendedUnlessPresentInAnyCase) {
  // The check ignores case and looks only for an exact ".csv" ending, so "x.csvx" and "csv" get
  // the extension while ".csv" alone counts as already having it.
  const std::pair<const char*, const char*> cases[] = {
      {"a.csv", "a.csv"}, {"a.CsV", "a.CsV"}, {"a", "a.csv"}, {"a.txt", "a.txt.csv"},
      {"x.csvx", "x.csvx.csv"}, {"csv", "csv.csv"}, {".csv", ".csv"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(core::EnsureCsvExtension(in), out) << in;
}

}  // namespace
