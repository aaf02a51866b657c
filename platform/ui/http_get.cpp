#include "platform/ui/http_get.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtGlobal>
#include <QTimer>
#include <QUrl>

#include "platform/ui/http_transfer.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// The transfer module's factory, loaded once from beside the program; null
// when the module is missing, which makes every request fail.
decltype(&TesslarNewHttpTransfer) TransferFactory() {
  static const auto factory = [] {
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" TESSLAR_HTTP_MODULE));
    const auto found = reinterpret_cast<decltype(&TesslarNewHttpTransfer)>(module.resolve("TesslarNewHttpTransfer"));
    // A broken installation rather than a network failure: say so on the error output.
    if (found == nullptr) qWarning("HTTP module not loaded: %s", qUtf8Printable(module.errorString()));
    return found;
  }();
  return factory;
}

}  // namespace

HttpGet::HttpGet(QObject* parent) : QObject(parent), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, [this] { Finish(std::nullopt); });
}

HttpGet::~HttpGet() {
  done_ = nullptr;  // nobody is told about a request the program abandons
  transfer_.reset();
}

bool HttpGet::Start(const std::string& url, const HttpGetOptions& options, Done done) {
  if (busy()) return false;
  const QUrl target(Q(url), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  const bool valid = target.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  if (valid && transfer_ == nullptr) {
    if (const auto factory = TransferFactory()) transfer_.reset(factory());
  }
  if (!valid || transfer_ == nullptr) {
    // Answer asynchronously all the same, so callers see one behaviour.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(std::nullopt); });
    return true;
  }
  done_ = std::move(done);
  running_ = true;
  deadline_->start(options.timeout_ms);
  transfer_->Get(target, options.timeout_ms, options.max_body_bytes, options.accept,
                 [this](std::optional<std::string> body) { Finish(std::move(body)); });
  return true;
}

void HttpGet::Finish(std::optional<std::string> body) {
  deadline_->stop();
  if (running_) {
    running_ = false;
    transfer_->Abort();
  }
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(body));
}

}  // namespace platform::ui
