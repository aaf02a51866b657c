/*
 * Works out the options dialog's language list, its paging in pages of six, and which connection
 * check boxes are enabled, without touching any window.
 */
#include "core/options_rules.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace core {

std::vector<std::string> ListLanguageFiles(const std::filesystem::path& language_dir) {
  std::vector<std::string> names = platform::ListFiles(language_dir);  // sorted ignoring case
  std::erase_if(names, [](const std::string& name) {
    return name.size() < 4 || platform::UpperAscii(name.substr(name.size() - 4)) != ".LNG";
  });
  return names;
}

std::string LanguageNameOf(const std::string& file_name) {
  return file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : std::string();
}

LanguagePage LanguagePageFor(int count, int page) {
  LanguagePage result;
  // Example: 13 files give 3 pages. Page 3 has first 12 and shown 1, with Prev visible and Next
  // hidden.
  result.pages = (count + 5) / 6;
  result.prev_visible = page != 1;
  result.next_visible = page != result.pages;
  result.first = kLanguageSlots * (page - 1);
  result.shown = std::clamp(count - result.first, 0, kLanguageSlots);
  return result;
}

// Next never passes the last page: with 13 files, page 3 returns 3.
int NextLanguagePage(int page, int count) { return (count + 5) / 6 >= page + 1 ? page + 1 : page; }
int PrevLanguagePage(int page) { return page > 1 ? page - 1 : page; }

ConnectionBoxes Update_CheckBox(bool internet_ticked, bool update_ticked) {
  // The update box follows the internet tick, and the check box needs both ticks.
  return {internet_ticked, internet_ticked && update_ticked};
}

}  // namespace core
