/*
 * Turns the BACnet access file into a list of BACnet objects and writes that list as a
 * semicolon-separated file. ReadBacnetObjectList reads the read section, then the write section,
 * and numbers each object per kind with counters both sections share. BacnetObjectsCsv formats the
 * list. The Make and Export functions chain the file reading and writing, and Export does so only
 * for variant 7.
 */
#include "export/bacnet_objects_list.h"

#include <array>
#include <string_view>

#include "core/program_state.h"
#include "core/variants.h"
#include "gateway/eng_units.h"
#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"

namespace gateway {
namespace {

constexpr const char* kFileName = "BACnet_SetAccess.xml";
constexpr std::array<std::string_view, 9> kCounterKinds = {
    "ANALOG INPUT",       "ANALOG OUT",     "BINARY INPUT",           "BINARY OUT",
    "LARGE ANALOG VALUE", "DATETIME VALUE", "POSITIVE INTEGER VALUE", "CHARACTERSTRING VALUE",
    "INTEGER VALUE"};
constexpr std::size_t kNameChars = 16;
// Compared as the built-in English text: a translated text 710 keeps no number.
constexpr std::string_view kUnknownUnit = "unknown";

// Bytes of the first `count` characters.
std::string FirstChars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  // Steps by UTF-8 character length, so the cut falls after 16 characters rather than after 16
  // bytes.
  for (std::size_t n = 0; n < count && i < text.size(); ++n) i += platform::Utf8CharAt(text, i).length;
  return std::string(text.substr(0, i));
}

void ReadSection(const platform::XmlNode& section, const char* name, const char* read_write,
                 std::array<int, kCounterKinds.size()>& counters, std::vector<TBACnet_Obj_815>& objects) {
  if (!section) return;
  const std::vector<platform::XmlNode> rows = section.Children();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are counted from 1 in error places, and a missing attribute throws an error naming the
    // file, section, row and attribute.
    const platform::FilePlace where = platform::FilePlace(kFileName).Element(name).At("row " + std::to_string(i + 1));
    const auto attribute = [&](const char* key) {
      std::optional<std::string> value = rows[i].Attribute(key);
      if (!value) throw BacnetObjectsListError(where.Element(key).Missing());
      return std::move(*value);
    };
    TBACnet_Obj_815 object;
    object.Type_Var = attribute("Data_Type");
    const std::string kind = platform::UpperAscii(object.Type_Var);
    for (std::size_t c = 0; c < kCounterKinds.size(); ++c) {
      // Instances count up per kind: the first ANALOG INPUT gets 0 and the next gets 1. The write
      // section continues from where the read section stopped, and a type outside the nine kinds
      // gets no instance.
      if (kind == kCounterKinds[c]) object.Instance = std::to_string(counters[c]++);
    }
    const std::string eng_text = attribute("Eng_Unit");
    const std::optional<int32_t> unit = platform::ParseIntText(eng_text);
    if (!unit) throw BacnetObjectsListError(where.Element("Eng_Unit").NotANumber(eng_text));
    object.Unit_Var = Desc_Unit(*unit);
    // An unknown code keeps its number: code 999 gives "unknown (999)".
    if (object.Unit_Var == kUnknownUnit) object.Unit_Var += " (" + std::to_string(*unit) + ")";
    object.Read_Write = read_write;
    object.Name_Var_BACnet = FirstChars(attribute("Mnemonic"), kNameChars);
    objects.push_back(std::move(object));
  }
}

bool NeedsQuotes(std::string_view field) { return field.find_first_of(";\"\r\n") != std::string_view::npos; }

std::string Quoted(std::string_view field) {
  std::string out = "\"";
  for (const char c : field) {
    // Doubles each quote, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The separator, then the field; a quoted field follows its ";" directly so
// that readers see the quote.
void AppendField(std::string& line, std::string_view separator, std::string_view field) {
  if (NeedsQuotes(field)) {
    // Keeps the separator up to its blank: "; " becomes ";", so a field a;b is written as ;"a;b".
    line += separator.substr(0, separator.find(' '));
    line += Quoted(field);
  } else {
    line += separator;
    line += field;
  }
}

}  // namespace

std::vector<TBACnet_Obj_815> ReadBacnetObjectList(const platform::XmlDocument& document) {
  std::vector<TBACnet_Obj_815> objects;
  std::array<int, kCounterKinds.size()> counters{};
  const platform::XmlNode root = document.Root();
  // The read section is read first, so its objects take the lower instance numbers of each kind.
  ReadSection(root.Child("BACnet_in_Read"), "BACnet_in_Read", "Read", counters, objects);
  ReadSection(root.Child("BACnet_in_Write"), "BACnet_in_Write", "Write", counters, objects);
  return objects;
}

std::vector<TBACnet_Obj_815> BuildBacnetObjectList(const std::filesystem::path& set_access_file) {
  // A missing file gives an empty list, and the CSV then holds only the header line.
  if (platform::IsMissing(set_access_file)) return {};
  return ReadBacnetObjectList(platform::LoadFileAs<BacnetObjectsListError>(set_access_file));
}

std::string BacnetObjectsCsv(const std::vector<TBACnet_Obj_815>& objects) {
  std::vector<std::string> lines = {std::string(kBacnetObjectsHeader)};
  lines.reserve(objects.size() + 1);
  for (const TBACnet_Obj_815& o : objects) {
    std::string line;
    AppendField(line, "", o.Name_Var_BACnet);
    AppendField(line, "; ", o.Instance);
    AppendField(line, "; ", o.Type_Var);
    AppendField(line, "; ", o.Unit_Var);
    AppendField(line, ";", o.Read_Write);
    // Each row ends with a trailing ";". The rows are then joined with CR LF and encoded as
    // Windows-1252.
    lines.push_back(line + ";");
  }
  return platform::EncodeCp1252(platform::JoinCrLf(lines));
}

void WriteBacnetObjectsCsv(const std::filesystem::path& target, const std::vector<TBACnet_Obj_815>& objects) {
  platform::WriteFileAtomic(target, BacnetObjectsCsv(objects));
}

void MakeBacnetObjectsMap(const std::filesystem::path& target, const std::filesystem::path& set_access_file) {
  WriteBacnetObjectsCsv(target, BuildBacnetObjectList(set_access_file));
}

bool ExportBacnetObjectsMap(const std::filesystem::path& target) {
  // Other variants write nothing and return false, leaving the caller to decide what to show.
  if (core::g_product_variant != 7) return false;
  MakeBacnetObjectsMap(target, core::g_bacnet_set_access_file);
  return true;
}

}  // namespace gateway
