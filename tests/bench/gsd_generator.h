// GSD files shaped like the makers' own, generated from a seed: comment
// blocks, device keywords aligned with blanks or tabs in varying letter case,
// keywords the parser ignores, PrmText lists, parameter definitions of every
// type, and 10 to 300 modules with parameters, some lists continued over
// several lines. Windows-1252 with CR LF, as the files come; every file parses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

class GsdGenerator {
 public:
  // The same seed gives the same sequence of files on any machine.
  explicit GsdGenerator(uint64_t seed) : state_(seed) {}

  // Clears the text and draws this file's letter case and alignment, then writes its parts in file
  // order. The generator's state carries over between calls, so a file depends on how many files
  // were drawn before it, not only on its index.
  std::string File(int index) {
    text_.clear();
    // About one file in four is written in lower case and about one in three aligns with tabs.
    lower_case_ = Pick(4) == 0;
    tabs_ = Pick(3) == 0;
    Comments(index);
    Put("#Profibus_DP");
    DeviceKeywords(index);
    const int lists = 2 + Pick(10);
    for (int t = 1; t <= lists; ++t) PrmTextList(t);
    // Set before DeviceParameters and Module run, because both draw Ext_User_Prm_Data_Ref values
    // in 1..definitions_.
    definitions_ = 3 + Pick(20);
    for (int d = 1; d <= definitions_; ++d) Definition(d, lists);
    DeviceParameters();
    // Gives 10 to 300 modules.
    const int modules = 10 + Pick(291);
    for (int m = 1; m <= modules; ++m) Module(m);
    return text_;
  }

  std::vector<std::string> Files(int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) files.push_back(File(i));
    return files;
  }

 private:
  // SplitMix64: the same numbers on every machine and library.
  uint64_t Next() {
    // Each call advances the state by a fixed step and mixes it, so every call returns a new
    // number and the stream depends only on the seed.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A value in 0..n-1; n must be above 0.
  int Pick(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  // Only the low eight bits are written, always as two uppercase digits: 26 gives "0x1A", and
  // 0x1B3 gives "0xB3".
  std::string Hex(int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    hex += kDigits[(value >> 4) & 15];
    hex += kDigits[value & 15];
    return hex;
  }

  void Put(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
  }

  // "Keyword = value" in the file's letter case and alignment.
  void Key(std::string keyword, const std::string& value, const std::string& comment = {}) {
    if (lower_case_) {
      // Lowers ASCII capitals only, by adding 32; digits and underscores stay as they are.
      for (char& c : keyword) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    std::string line = keyword;
    if (tabs_) {
      line += "\t= ";
    } else {
      // Pads the keyword with blanks to 24 columns and always leaves at least one blank:
      // "Vendor_Name" (11) gets 13 blanks, while a 26-letter keyword gets one blank.
      line.resize(std::max<std::size_t>(keyword.size() + 1, 24), ' ');
      line += "= ";
    }
    line += value;
    if (!comment.empty()) line += "     ; " + comment;
    Put(line);
  }

  void Comments(int index) {
    Put(";==============================================================");
    Put(";  GSD file of the bench device " + std::to_string(index) + " \xA9 Bench Works");
    Put(";  Revision history:");
    for (int r = 0; r < 2 + Pick(6); ++r) {
      Put(";    V1." + std::to_string(r) + "  0" + std::to_string(1 + Pick(9)) + ".2019  changes of issue " +
          std::to_string(100 + Pick(900)));
    }
    Put(";==============================================================");
    Put("");
  }

  void DeviceKeywords(int index) {
    // Parallel arrays: entry r of kTsdr is the MaxTsdr written for rate r, so both must keep the
    // same length and order.
    static const char* const kRates[] = {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"};
    static const int kTsdr[] = {15, 15, 15, 15, 15, 15, 25, 50, 100, 200};
    Key("GSD_Revision", std::to_string(1 + Pick(5)));
    Key("Vendor_Name", "\"Bench Works GmbH\"");
    Key("Model_Name", "\"BX " + std::to_string(index) +
                          " M\xFC"
                          "nchen\"");
    Key("Revision", "\"V" + std::to_string(1 + Pick(3)) + ".0\"");
    Key("Revision_Number", std::to_string(Pick(10)));
    // Two hex digits of the index followed by two random ones: index 5 gives "0x05" followed by
    // two drawn digits.
    Key("Ident_Number", "0x" + Hex(index % 256).substr(2) + Hex(Pick(256)).substr(2));
    Key("Protocol_Ident", "0");
    Key("Station_Type", "0", "DP slave");
    Key("FMS_supp", "0");
    Key("Hardware_Release", "\"A" + std::to_string(Pick(9)) + "\"");
    Key("Software_Release", "\"V" + std::to_string(Pick(9)) + "." + std::to_string(10 + Pick(90)) + "\"");
    Put("");
    // Writes keywords such as "9.6_supp" and "12M_supp", one per rate.
    for (std::size_t r = 0; r < std::size(kRates); ++r) Key(std::string(kRates[r]) + "_supp", "1");
    for (std::size_t r = 0; r < std::size(kRates); ++r) {
      Key(std::string("MaxTsdr_") + kRates[r], std::to_string(kTsdr[r]));
    }
    Put("");
    Key("Redundancy", "0");
    Key("Repeater_Ctrl_Sig", "2");
    Key("24V_Pins", "0");
    Key("Implementation_Type", "\"VPC3+S\"");
    Key("Bitmap_Device", "\"BX" + std::to_string(index) + "_N\"");
    Key("Freeze_Mode_supp", std::to_string(Pick(2)));
    Key("Sync_Mode_supp", std::to_string(Pick(2)));
    Key("Auto_Baud_supp", "1");
    Key("Set_Slave_Add_supp", "0");
    Key("Min_Slave_Intervall", std::to_string(1 + Pick(20)));
    Key("Modular_Station", "1");
    // Max_Module falls in 8..64.
    Key("Max_Module", std::to_string(8 + Pick(57)));
    Key("Max_Input_Len", "244");
    Key("Max_Output_Len", "244");
    Key("Max_Data_Len", "488");
    Key("Modul_Offset", "1");
    Key("Fail_Safe", "1");
    Key("Slave_Family", "3@Bench@IO");
    Key("Max_Diag_Data_Len", std::to_string(6 + Pick(58)));
    for (int bit = 0; bit < Pick(24); ++bit) {
      Key("Unit_Diag_Bit(" + std::to_string(16 + bit) + ")", "\"Fault on channel " + std::to_string(bit) + "\"");
    }
    Key("Max_User_Prm_Data_Len", std::to_string(16 + Pick(200)));
    Put("");
  }

  void PrmTextList(int number) {
    Put(";--- parameter texts " + std::to_string(number) + " ---");
    Key("PrmText", std::to_string(number));
    const int values = 2 + Pick(14);
    for (int v = 0; v < values; ++v) {
      // Text lines go through Put, not Key, so they are neither lower-cased nor aligned. One value
      // in five gets the other text.
      Put("Text(" + std::to_string(v) + ") = \"" + (Pick(5) == 0 ? "4..20 mA \xB1" : "setting ") + std::to_string(v) +
          "\"");
    }
    Put(lower_case_ ? "endprmtext" : "EndPrmText");
  }

  void Definition(int number, int lists) {
    Key("ExtUserPrmData", std::to_string(number) + " \"Parameter " + std::to_string(number) + "\"");
    // Five parameter types, equally likely; the default case covers the fifth.
    switch (Pick(5)) {
      case 0:
        Put("Bit(" + std::to_string(Pick(8)) + ") 0 0-1");
        break;
      case 1: {
        const int first = Pick(5);
        // first is in 0..4, so the area's last bit, first + 3, is never above 7.
        Put("BitArea(" + std::to_string(first) + "-" + std::to_string(first + 3) + ") 1 0-7");
        break;
      }
      case 2:
        Put("Unsigned8 " + std::to_string(Pick(4)) + " 0,1,2,3");
        break;
      case 3:
        Put("Unsigned16 100 0-65535");
        break;
      default:
        Put("Signed8 -1 -100-100");
        break;
    }
    // Each of these optional keywords appears independently, in about one half, one third and one
    // third of definitions.
    if (Pick(2) == 0) Key("Prm_Text_Ref", std::to_string(1 + Pick(lists)));
    if (Pick(3) == 0) Key("Changeable", "1");
    if (Pick(3) == 0) Key("Visible", "1");
    Put(lower_case_ ? "endextuserprmdata" : "EndExtUserPrmData");
  }

  void DeviceParameters() {
    const int bytes = 3 + Pick(8);
    std::string list;
    for (int b = 0; b < bytes; ++b) list += (b > 0 ? "," : "") + Hex(Pick(256));
    Key("Ext_User_Prm_Data_Const(0)", list);
    for (int r = 0; r < Pick(4); ++r)
      Key("Ext_User_Prm_Data_Ref(" + std::to_string(r) + ")", std::to_string(1 + Pick(definitions_)));
    Put("");
  }

  void Module(int number) {
    std::string identifiers;
    const int count = 1 + Pick(4);
    const bool continued = Pick(2) == 0;
    for (int i = 0; i < count; ++i) {
      // When continued is set, the third identifier starts after a backslash line break, so only
      // modules with at least three identifiers test continuation.
      if (i > 0) identifiers += i == 2 && continued ? ",\\\r\n        " : ",";
      identifiers += Hex(0x10 + Pick(0xE0));
    }
    // The number in the module name is a multiple of 8 from 8 to 64.
    std::string line =
        "Module = \"" + std::to_string(8 * (1 + Pick(8))) + " DI DC24V " + std::to_string(number) + "\" " + identifiers;
    if (Pick(3) == 0) line += "   ; order no. 6ES7 " + std::to_string(1000 + Pick(9000));
    Put(line);
    // The line after each Module line holds only the module's number.
    Put(std::to_string(number));
    const int prm_bytes = Pick(8);
    if (prm_bytes > 0) {
      Key("Ext_Module_Prm_Data_Len", std::to_string(prm_bytes));
      std::string list;
      for (int b = 0; b < prm_bytes; ++b) {
        // The fifth byte starts on a continuation line, so only lists of five or more bytes are
        // split.
        if (b > 0) list += b == 4 ? ",\\\r\n                            " : ",";  // a list continued
        list += Hex(Pick(256));
      }
      Put("Ext_User_Prm_Data_Const(0) = " + list);
      // At most three references, and never more than the module has parameter bytes.
      for (int r = 0; r < prm_bytes && r < 3; ++r) {
        Put("Ext_User_Prm_Data_Ref(" + std::to_string(r) + ") = " + std::to_string(1 + Pick(definitions_)));
      }
    }
    Put(lower_case_ ? "endmodule" : "EndModule");
  }

  // The generator's only source of randomness, advanced by every Pick.
  uint64_t state_;
  std::string text_;
  // Both are set by File and read by Key and the end keywords for the rest of that file.
  bool lower_case_ = false;
  bool tabs_ = false;
  // The number of definitions in the current file, the upper bound for parameter references.
  int definitions_ = 0;
};

}  // namespace bench
