/*
 * Tests the language table from four sides: the built-in default texts, the parser for a single
 * language-file line, loading files in several encodings and line ends, and choosing a language
 * file with a fallback. The fixture resets the shared program state and reloads the default texts
 * around each test, so every test starts from the built-in table. The loaders fill the table that
 * LangText reads, and g_lang_count sets the upper bound of the indices the parser accepts.
 */
#include "core/language.h"

#include <gtest/gtest.h>

#include "core/program_state.h"
#include "support/sha256.h"
#include "support/temp_dir.h"

namespace {

using core::LangText;

TEST(DefaultTexts, TableIsExact) {
  const auto& texts = core::DefaultTexts();
  // The table has exactly 970 entries, which is the bound the parser later gets through
  // g_lang_count, so STR969 is accepted and STR970 is refused.
  ASSERT_EQ(texts.size(), 970u);
  std::string joined;
  // Entries are joined with a newline between them and none after the last, so the total length
  // and the digest cover every entry's exact bytes, including leading and trailing spaces the spot
  // checks below cannot all reach.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += texts[i];
  }
  EXPECT_EQ(joined.size(), 20480u);
  EXPECT_EQ(test_support::Sha256Hex(joined), "5420b5e97fed2b6e4d9a06cc534b6ef70b99e5948993802231e5b1f4e50ddde2");
  // Spot checks of the forms that are easy to damage.
  EXPECT_EQ(texts[8], "None Configuration Opened ");
  EXPECT_EQ(texts[31], "Open  Configuration");
  EXPECT_EQ(texts[116], "Error! Space (\" \") is not admitted");
  EXPECT_EQ(texts[210], "   Options   ");
  EXPECT_EQ(texts[674], "radiants");
  EXPECT_EQ(texts[676], "revolutions-per-minute");
  EXPECT_EQ(texts[717], "N\xC2\xB0");
  EXPECT_EQ(texts[948], "Select the BaudRate of CAN ");
}

class LanguageTable : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so globals left by another test cannot change the loaded table;
    // TearDown resets again so later tests do not see texts loaded here.
    core::ResetProgramState();
    core::LoadDefaultTexts();
  }
  void TearDown() override { core::ResetProgramState(); }
};

// One parser case: the input line, the index it should give (or -1 when the line is skipped) and
// the text expected for that index.
struct LineCase {
  const char* line;
  int index;          // -1: the line is skipped
  const char* text;
};

TEST_F(LanguageTable, LineRules) {
  // Notable cases: "STR12= abc" gives index 1 because the digit just before "=" is dropped. Text
  // between two U+00B6 markers is kept with its spaces, and text after a closing marker is cut
  // off. A "/#/" note is cut off, and a line whose text is then empty is skipped. "STR$10" yields
  // 16.
  const LineCase cases[] = {
      {"STR12 = abc", 12, "abc"},
      {"STR12= abc", 1, "abc"},  // the character before "=" never belongs to the number
      {"STR970 = x", -1, ""},
      {"STR969 = last", 969, "last"},
      {"STR-1 = x", -1, ""},
      {"str12 = x", -1, ""},
      {"STR12 x", -1, ""},
      {"STR12 =    ", -1, ""},
      {"STR12 = /#/ note", -1, ""},
      {"\t  STR12 = x", 12, "x"},
      {"STR 12 = x", 12, "x"},
      {"STR12 = a /#/ note /#/ more", 12, "a"},
      {"STR12 = \xC2\xB6 a \xC2\xB6", 12, " a "},
      {"STR12 = \xC2\xB6\xC2\xB6", 12, ""},
      {"STR12 = a\xC2\xB6" "b", 12, "a"},
      {"STR12 = \xC2\xB6 a", 12, " a"},
      {"STR12 = a = b", 12, "a = b"},
      {"STR$10 = x", 16, "x"},
      {"STR = x", -1, ""},
      {"STR=x", -1, ""},
      {"STRx = y", -1, ""},
      {"STR12 = N\xC2\xB0 1", 12, "N\xC2\xB0 1"},
  };
  for (const LineCase& c : cases) {
    // The parser gets the table size as the bound and returns the index and text, or nothing for a
    // skipped line.
    const auto parsed = core::ParseLanguageLine(c.line, core::g_lang_count);
    if (c.index < 0) {
      EXPECT_FALSE(parsed.has_value()) << c.line;
    } else {
      ASSERT_TRUE(parsed.has_value()) << c.line;
      EXPECT_EQ(parsed->first, c.index) << c.line;
      EXPECT_EQ(parsed->second, c.text) << c.line;
    }
  }
}

enum class Encoding { kCp1252, kUtf8Bom, kUtf16Le, kUtf16Be };

// The test texts hold only characters below U+0100.
std::string Encode(const std::u16string& text, Encoding encoding) {
  std::string out;
  if (encoding == Encoding::kUtf8Bom) out = "\xEF\xBB\xBF";
  if (encoding == Encoding::kUtf16Le) out = "\xFF\xFE";
  if (encoding == Encoding::kUtf16Be) out = "\xFE\xFF";
  for (const char16_t c : text) {
    switch (encoding) {
      case Encoding::kCp1252:
        out += static_cast<char>(c);
        break;
      case Encoding::kUtf8Bom:
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
        break;
      case Encoding::kUtf16Le:
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
        break;
      case Encoding::kUtf16Be:
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
        break;
    }
  }
  return out;
}

TEST_F(LanguageTable, EncodingsAndLineEndsGiveTheSameTable) {
  test_support::TempDir dir;
  int file_number = 0;
  // Three line ends times four encodings give twelve files, each with its own name so no file
  // overwrites another.
  for (const std::u16string end : {u"\r\n", u"\n", u"\r"}) {
    const std::u16string content = u"STR12 = \u00B6N\u00B0 x \u00B6" + end + u"STR21 = fin" + end;
    for (const Encoding encoding : {Encoding::kCp1252, Encoding::kUtf8Bom, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
      const std::string name = "f" + std::to_string(file_number++) + ".lng";
      // The defaults are reloaded before each load so a value from the previous file cannot
      // satisfy the checks. Entry 13 checks that lines absent from the file keep their built-in
      // text.
      core::LoadDefaultTexts();
      core::LoadLanguageFile(dir.Write(name, Encode(content, encoding)));
      // The markers are dropped, the trailing space inside them is kept, and the stored text is
      // UTF-8 whatever encoding the file used.
      EXPECT_EQ(LangText(12), "N\xC2\xB0 x ") << name;
      EXPECT_EQ(LangText(21), "fin") << name;
      EXPECT_EQ(LangText(13), "Set Communication") << name;
    }
  }
}

TEST_F(LanguageTable, SelectLanguageFallsBackToEnglish) {
  test_support::TempDir dir;
  core::SetAppDir(dir.path());
  // The Italian file has an upper-case extension and a repeated entry, so this tests both the
  // case-insensitive lookup and the rule that the later line wins.
  dir.Write("LANGUAGE/Italiano.LNG", "STR11 = Nuova Configurazione\r\nSTR11 = Nuova\r\n");
  dir.Write("LANGUAGE/English.lng", "STR12 = Open it\r\n");

  core::g_language_name = "italiano";  // found ignoring case
  core::SelectLanguage();
  EXPECT_EQ(core::g_language_name, "italiano");
  EXPECT_EQ(LangText(11), "Nuova");  // the later line wins
  // When the chosen file is found, the English file is not applied, so entry 12 keeps its built-in
  // text.
  EXPECT_EQ(LangText(12), "Open Configuration");

  // A switch starts again from the built-in texts.
  for (const char* missing : {"Deutsch", "../LANGUAGE/Italiano", "", "a/b"}) {
    core::g_language_name = missing;
    core::SelectLanguage();
    EXPECT_EQ(core::g_language_name, "English") << missing;
    EXPECT_EQ(LangText(11), "New Configuration") << missing;
    EXPECT_EQ(LangText(12), "Open it") << missing;
  }

  // With no English file, only the built-in texts remain, and indices outside 0..969 give empty
  // text.
  std::filesystem::remove(dir.path() / "LANGUAGE/English.lng");
  core::g_language_name = "Deutsch";
  core::SelectLanguage();
  EXPECT_EQ(LangText(12), "Open Configuration");
  EXPECT_EQ(LangText(970), "");
  EXPECT_EQ(LangText(-1), "");
}

}  // namespace
