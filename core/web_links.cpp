/*
 * Composes the maker's download and product page addresses from the build's site setting and the
 * variant's codes, and gives export file names a .csv ending.
 */
#include "core/web_links.h"

#include "build_config.h"
#include "core/variants.h"
#include "platform/text.h"

namespace core {

std::string MakerWebSite() { return build_config::kMakerWebSite; }

std::string DownloadPageUrl(int variant) {
  return MakerWebSite() + "/Home/download/download.asp#" + std::string(Variant(variant).device_code);
}

std::string UpdateAnchor(int variant) { return "<a href=\"" + DownloadPageUrl(variant) + "\">"; }

std::string ProductPageUrl(int variant) {
  return MakerWebSite() + "/HOME/default.asp?frompg=" + std::string(Variant(variant).product_code);
}

std::string EnsureCsvExtension(const std::string& path) {
  // "list.CSV" is returned as it is; "list" and "list.txt" gain ".csv".
  if (path.size() >= 4 && platform::UpperAscii(path.substr(path.size() - 4)) == ".CSV") return path;
  return path + ".csv";
}

}  // namespace core
