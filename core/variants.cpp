/*
 * Holds each variant's identity and derives from it the window title, the settings file names and
 * the layout of the main window's step area. The table is indexed by variant number 0 to 10.
 * Variant maps any number outside that range to 10, so the functions that go through it accept any
 * int. g_product_variant starts from the build's setting.
 */
#include "core/variants.h"

#include "build_config.h"

namespace core {

int g_product_variant = build_config::kVariant;

namespace {

// Variants 0 and 1 use the second base and every other variant uses the first, so the settings
// files of those two are named apart from the rest.
constexpr std::string_view kMainSettings = "Tesslar_VEZODa2Roz";
constexpr std::string_view kModbusSettings = "Tesslar_VORARu2Vuzuda-s";

// Entry order is the variant number. Only variants 1 and 4 have options_available false, and only
// variant 10, the last, uses the CAN update dialog.
constexpr std::array<VariantInfo, kVariantCount> kVariants = {{
    {"KS48111", "PROFIBUS Master / Modbus Slave - Converter", "PROFIBUS Master / Modbus Slave - Converter",
     "KD48111", "1.400", "KM48111", "PROFIBUS Master", "Modbus Slave", kModbusSettings, true,
     UpdateDialog::kEthernet},
    {"KS48110", "PROFIBUS Master / Modbus TCP Slave - Converter", "PROFIBUS Master / Modbus TCP Slave - Converter",
     "KD48110", "1.101", "KM48110", "PROFIBUS Master", "Modbus TCP Slave", kModbusSettings, false,
     UpdateDialog::kEthernet},
    {"KS48108", "PROFIBUS Master / Ethernet - Converter", "PROFIBUS Master / Ethernet - Converter", "KD48108",
     "1.501", "KM48108", "PROFIBUS Master", "Ethernet", kMainSettings, true, UpdateDialog::kEthernet},
    {"KS48109", "PROFIBUS Slave / Ethernet - Converter", "PROFIBUS Slave / Ethernet - Converter", "KD48109",
     "1.203", "KM48109", "PROFIBUS Slave", "Ethernet", kMainSettings, true, UpdateDialog::kEthernet},
    {"KS48113", "EtherNet/IP / PROFIBUS Master - Converter", "PROFIBUS Master / EtherNet/IP - Converter",
     "KD48113", "1.001", "KM48113", "EtherNet/IP", "PROFIBUS Master", kMainSettings, false,
     UpdateDialog::kEthernet},
    {"KS48106", "DeviceNet Slave / PROFIBUS Master - Converter", "DeviceNet Slave / PROFIBUS Master - Converter",
     "KD48106", "1.100", "KM48106", "DeviceNet Slave", "PROFIBUS Master", kMainSettings, true,
     UpdateDialog::kEthernet},
    {"KS48114", "PROFINET / PROFIBUS Master - Converter", "PROFINET / PROFIBUS Master - Converter", "KD48114",
     "1.002", "KM48114", "PROFINET", "PROFIBUS Master", kMainSettings, true, UpdateDialog::kEthernet},
    {"KS48115", "BACnet / PROFIBUS Master - Converter", "BACnet / PROFIBUS Master - Converter", "KD48115", "1.000",
     "KM48115", "BACnet", "PROFIBUS Master", kMainSettings, true, UpdateDialog::kEthernet},
    {"KS48107", "CANopen / PROFIBUS Master - Converter", "CANopen  / PROFIBUS Master - Converter", "KD48107",
     "1.004", "KM48107", "CANopen", "PROFIBUS Master", kMainSettings, true, UpdateDialog::kEthernet},
    {"KS48117", "BACnet Master / PROFIBUS Master - Converter", "BACnet Master / PROFIBUS Master - Converter",
     "KD48117", "1.000", "KM48117", "BACnet Master", "PROFIBUS Master", kMainSettings, true,
     UpdateDialog::kEthernet},
    {"KS48102", "PROFIBUS Master /  DeviceNet Slave - Converter", "PROFIBUS Master /  DeviceNet Slave - Converter",
     "KD48102", "1.000", "KM48102", "PROFIBUS Master", "DeviceNet Slave", kMainSettings, true, UpdateDialog::kCan},
}};

}  // namespace

const VariantInfo& Variant(int variant) {
  // A number such as -1 or 11 gives variant 10's entry.
  if (variant < 0 || variant >= kVariantCount) variant = 10;
  return kVariants[static_cast<std::size_t>(variant)];
}

// For variant 0: the maker's name, " - Configurator ", the product code, " -  ", "PROFIBUS
// Master", " /  ", "Modbus Slave"; the double blanks are kept as written.
std::string WindowTitle(int variant) {
  const VariantInfo& info = Variant(variant);
  std::string title(kMakerName);
  title += " - Configurator ";
  title += info.product_code;
  title += " -  ";
  title += info.side_a;
  title += " /  ";
  title += info.side_b;
  return title;
}

// Both names go through Variant, so an out-of-range number yields variant 10's base.
std::string SettingsFileName(int variant) { return std::string(Variant(variant).settings_base) + ".xml"; }
std::string SettingsIniName(int variant) { return std::string(Variant(variant).settings_base) + ".ini"; }

// Starts from one base layout and lets the switch move or hide controls per variant; btn_ping is
// hidden only for variant 10. shape1_top is derived last from whatever client height the chosen
// case set.
StepLayout StepLayoutFor(int variant) {
  // Form positions; each variant moves or hides some of them.
  StepLayout layout{
      .label6 = {true, 16, 203},
      .label8 = {false, 16, 191},
      .btn_ping = {variant != 10, 258, 156},
      .btn_def_offset = {true, 258, 244},
      .btn_profinet_xml = {true, 258, 200},
      .btn_bacnet_object_map = {true, 442, 202},
      .btn_set_bacnet_access = {true, 442, 244},
      .btn_bacnet_access = {false, 256, 286},
      .update_device = {true, 80, 244},
      .label1_left = 565,
      .label1_top = 260,
      .client_height = 327,
      .shape1_top = 0,
  };
  const auto hide = [](ControlPlace& place) { place.visible = false; };
  const auto place = [](ControlPlace& control, int left, int top) { control = {true, left, top}; };

  // Variants 4, 5 and 10 show the offset button, 6 the PROFINET button, 7 both the BACnet access
  // and object map buttons, and 9 the set-access button. Each case moves the update button below
  // its own buttons.
  switch (variant) {
    case 4:
    case 5:
    case 10:
      place(layout.label6, 16, 304);
      place(layout.btn_def_offset, 80, 244);
      place(layout.update_device, 80, 288);
      hide(layout.btn_profinet_xml);
      hide(layout.btn_bacnet_object_map);
      hide(layout.btn_set_bacnet_access);
      layout.label1_top = 304;
      layout.client_height = 446;
      break;
    case 6:
      place(layout.label6, 16, 304);
      place(layout.btn_profinet_xml, 80, 244);
      place(layout.update_device, 80, 288);
      hide(layout.btn_def_offset);
      hide(layout.btn_bacnet_object_map);
      hide(layout.btn_set_bacnet_access);
      layout.label1_top = 304;
      layout.client_height = 446;
      break;
    case 7:
      place(layout.label6, 16, 304);
      // Variant 7 is the only one that shows label8 and btn_bacnet_access; every other variant
      // keeps the base, where both are hidden.
      place(layout.label8, 16, 348);
      place(layout.btn_bacnet_access, 80, 244);
      place(layout.btn_bacnet_object_map, 80, 288);
      place(layout.update_device, 80, 332);
      hide(layout.btn_def_offset);
      hide(layout.btn_profinet_xml);
      hide(layout.btn_set_bacnet_access);
      layout.label1_top = 348;
      layout.client_height = 490;
      break;
    case 9:
      place(layout.label6, 16, 304);
      place(layout.btn_set_bacnet_access, 80, 244);
      place(layout.update_device, 80, 288);
      hide(layout.btn_def_offset);
      hide(layout.btn_profinet_xml);
      hide(layout.btn_bacnet_object_map);
      layout.label1_top = 304;
      layout.client_height = 446;
      break;
    // Also taken by any number outside 0 to 10, since the switch receives the variant unmapped.
    default:  // 0, 1, 2, 3, 8
      place(layout.update_device, 80, 244);
      hide(layout.label6);
      hide(layout.btn_def_offset);
      hide(layout.btn_profinet_xml);
      hide(layout.btn_bacnet_object_map);
      hide(layout.btn_set_bacnet_access);
      layout.label1_top = 255;
      layout.client_height = 402;
      break;
  }
  // For variant 7: 490 - 101 = 389; for the default case: 402 - 101 = 301.
  layout.shape1_top = layout.client_height - 101;
  return layout;
}

}  // namespace core
