// The product variants: one source base, eleven gateway products. The build
// fixes the variant; these tables give each one its identity.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kVariantCount = 11;

// The variant of this build; the program never changes it.
extern int g_product_variant;

enum class UpdateDialog { kEthernet, kCan };

struct VariantInfo {
  std::string_view product_code;
  std::string_view description;
  std::string_view about_description;
  std::string_view device_code;
  std::string_view version;
  std::string_view manual_code;
  std::string_view side_a;
  std::string_view side_b;
  std::string_view settings_base;  // settings file name without extension
  bool options_available;          // false: the options button shows text 712
  UpdateDialog update_dialog;
};

inline constexpr std::string_view kMakerName = "Korvex";

// Variant outside 0..10: variant 10's table.
const VariantInfo& Variant(int variant);

std::string WindowTitle(int variant);
std::string SettingsFileName(int variant);  // "<base>.xml"
std::string SettingsIniName(int variant);   // "<base>.ini"

// Where each control of the main window's step area stands in a variant.
struct ControlPlace {
  bool visible;
  int left;
  int top;
};

struct StepLayout {
  ControlPlace label6;                 // "Step 5"
  ControlPlace label8;                 // "Step 6"
  ControlPlace btn_ping;
  ControlPlace btn_def_offset;
  ControlPlace btn_profinet_xml;
  ControlPlace btn_bacnet_object_map;
  ControlPlace btn_set_bacnet_access;
  ControlPlace btn_bacnet_access;
  ControlPlace update_device;          // LbButton2
  int label1_left;
  int label1_top;
  int client_height;
  int shape1_top;                      // client height - 101
};

StepLayout StepLayoutFor(int variant);

}  // namespace core
