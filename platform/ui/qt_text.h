// The boundary between the UTF-8 std::string of the Qt-free layer and QString.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::ui {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string U(const QString& text) { return text.toUtf8().toStdString(); }
inline QString QPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
inline std::filesystem::path PathOf(const QString& text) { return std::filesystem::path(text.toStdString()); }

}  // namespace platform::ui
