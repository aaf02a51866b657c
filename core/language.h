// The language table: 970 texts with built-in English defaults, of which a
// language file in the LANGUAGE folder may replace single entries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

inline constexpr int kLangTextCount = 970;

extern std::vector<std::string> g_lang_texts;
extern int g_lang_count;

// The built-in English texts in index order.
const std::vector<std::string_view>& DefaultTexts();

void LoadDefaultTexts();
// Overrides entries from the file; a file that cannot be read changes nothing.
void LoadLanguageFile(const std::filesystem::path& file);
// Applies the lines of a decoded language file.
void ApplyLanguageLines(const std::vector<std::string>& lines);
// Index and text of a line, or nothing when the line is skipped.
std::optional<std::pair<int, std::string>> ParseLanguageLine(std::string_view line, int count);

// Defaults, then g_language_name's file in g_language_dir, else English.
void SelectLanguage();

// Text n; empty outside the table.
const std::string& LangText(int n);

}  // namespace core
