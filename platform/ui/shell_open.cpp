/*
 * Accepts only strict-mode http or https URLs that have a host, then opens them through the test
 * opener when one is set, or through QDesktopServices.
 */
#include "platform/ui/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  const QUrl parsed(Q(url), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !parsed.host().isEmpty();
}

bool OpenWebAddress(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  // A test opener gets the text unchanged, and the desktop is never asked.
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(QUrl(Q(url), QUrl::StrictMode));
}

void SetWebOpenerForTests(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace platform::ui
