// The rules of the options dialog that need no window: the language list and
// its pages of six, and the enabling of the connection check boxes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace core {

inline constexpr int kLanguageSlots = 6;

// The regular files of the folder whose names end in ".lng" in any letter
// case (read-only ones included), sorted ignoring case.
std::vector<std::string> ListLanguageFiles(const std::filesystem::path& language_dir);

// The language a file stands for: its name without the last four characters.
std::string LanguageNameOf(const std::string& file_name);

struct LanguagePage {
  int pages = 0;             // (count + 5) div 6
  bool prev_visible = false;
  bool next_visible = false;
  int first = 0;             // list index of slot 1
  int shown = 0;             // visible slots, 0 to 6
};

LanguagePage LanguagePageFor(int count, int page);
int NextLanguagePage(int page, int count);  // the page "Next" leads to
int PrevLanguagePage(int page);             // the page "Prev." leads to

struct ConnectionBoxes {
  bool update_enabled;
  bool check_enabled;
};

ConnectionBoxes Update_CheckBox(bool internet_ticked, bool update_ticked);

}  // namespace core
