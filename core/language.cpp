/*
 * Keeps the language table. The built-in English texts are loaded first, then lines of a language
 * file replace single entries by index. SelectLanguage drives the order: defaults, then the chosen
 * file, else English.lng with g_language_name reset. LangText reads the table and returns an empty
 * text for any index outside it.
 */
#include "core/language.h"

#include "core/program_state.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"

namespace core {

std::vector<std::string> g_lang_texts;
int g_lang_count = 0;

namespace {

constexpr std::string_view kPilcrow = "\xC2\xB6";  // U+00B6
constexpr std::string_view kRemark = "/#/";

constexpr std::string_view kDefaultTexts[] = {
#include "core/default_texts.inc"
};
// The included list must hold exactly kLangTextCount entries, or the build fails.
static_assert(std::size(kDefaultTexts) == kLangTextCount);

}  // namespace

const std::vector<std::string_view>& DefaultTexts() {
  static const std::vector<std::string_view> texts(std::begin(kDefaultTexts), std::end(kDefaultTexts));
  return texts;
}

void LoadDefaultTexts() {
  g_lang_texts.assign(std::begin(kDefaultTexts), std::end(kDefaultTexts));
  // g_lang_count bounds the indexes a language file may set.
  g_lang_count = kLangTextCount;
}

std::optional<std::pair<int, std::string>> ParseLanguageLine(std::string_view raw, int count) {
  const std::string_view line = platform::Trim(raw);
  if (line.substr(0, 3) != "STR") return std::nullopt;
  const std::size_t eq = line.find('=');
  // The number runs from the fourth character up to two before the "=": the
  // character in front of the "=" (a blank in the format) is never part of it.
  if (eq == std::string_view::npos || eq < 4) return std::nullopt;
  // Example: "STR12 = Hello" has its "=" at 6, so characters 3 and 4 give "12".
  const auto index = platform::ParseIntText(platform::Trim(line.substr(3, eq - 4)));
  // Indexes outside 0..count-1 are skipped, so a file can never grow the table.
  if (!index || *index < 0 || *index >= count) return std::nullopt;

  std::string_view text = platform::Trim(line.substr(eq + 1));
  if (text.empty()) return std::nullopt;
  // Text from "/#/" on is a remark; a line holding only a remark is skipped.
  if (const std::size_t remark = text.find(kRemark); remark != std::string_view::npos) {
    text = platform::Trim(text.substr(0, remark));
    if (text.empty()) return std::nullopt;
  }
  // A pair of pilcrows keeps the blanks of the text between them.
  if (text.substr(0, kPilcrow.size()) == kPilcrow) text.remove_prefix(kPilcrow.size());
  // One leading pilcrow is dropped, and the text ends at the next one. For example, "¶  OK  ¶"
  // keeps "  OK  ", and anything after the closing pilcrow is lost.
  if (const std::size_t end = text.find(kPilcrow); end != std::string_view::npos) text = text.substr(0, end);
  return std::make_pair(*index, std::string(text));
}

void ApplyLanguageLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto entry = ParseLanguageLine(line, g_lang_count)) {
      // The entry is checked against the table's real size as well as g_lang_count, so a mismatch
      // between the two cannot write past the end.
      if (entry->first < static_cast<int>(g_lang_texts.size())) g_lang_texts[entry->first] = std::move(entry->second);
    }
  }
}

void LoadLanguageFile(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = platform::ReadFileBytes(file);
  } catch (const platform::FileError&) {
    return;
  }
  ApplyLanguageLines(platform::DecodeTextLines(bytes));
}

void SelectLanguage() {
  // Defaults come first, so entries a file leaves out keep their English text.
  LoadDefaultTexts();
  // A name that is not a plain file name counts as a missing file.
  if (platform::IsPlainFileName(g_language_name + ".lng")) {
    if (const auto file = platform::FindFileNoCase(g_language_dir, g_language_name + ".lng")) {
      LoadLanguageFile(*file);
      return;
    }
  }
  // The name is reset even if English.lng is also missing; only the defaults remain then.
  g_language_name = kDefaultLanguage;
  if (const auto file = platform::FindFileNoCase(g_language_dir, "English.lng")) LoadLanguageFile(*file);
}

const std::string& LangText(int n) {
  static const std::string kEmpty;
  if (n < 0 || n >= static_cast<int>(g_lang_texts.size())) return kEmpty;
  return g_lang_texts[static_cast<std::size_t>(n)];
}

}  // namespace core
