#pragma once

namespace platform::ui {

// The application title: task bar and the caption of plain message boxes.
inline constexpr const char* kAppTitle = "Firmware Tesslar";

}  // namespace platform::ui
