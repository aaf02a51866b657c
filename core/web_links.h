// The web addresses the configurator composes from the build's site setting.
#pragma once

#include <string>

namespace core {

// "<a href="<site>/Home/download/download.asp#<device code>">"
std::string UpdateAnchor(int variant);
// "<site>/HOME/default.asp?frompg=<product code>"
std::string ProductPageUrl(int variant);
// The download page the update anchor points at.
std::string DownloadPageUrl(int variant);
std::string MakerWebSite();

// Appends ".csv" unless the last four characters are ".csv" in any letter case.
std::string EnsureCsvExtension(const std::string& path);

}  // namespace core
