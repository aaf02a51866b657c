// Opens a web address with the desktop's default handler. Only http and https
// addresses are opened; anything else is refused and false returned.
#pragma once

#include <functional>
#include <string>

namespace platform::ui {

bool IsWebAddress(const std::string& url);
bool OpenWebAddress(const std::string& url);

// Tests replace the opener; an empty function restores the desktop's.
void SetWebOpenerForTests(std::function<bool(const std::string&)> opener);

}  // namespace platform::ui
