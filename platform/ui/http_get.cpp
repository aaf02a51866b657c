#include "platform/ui/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/ui/qt_text.h"

namespace platform::ui {

HttpGet::HttpGet(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, [this] { Finish(std::nullopt); });
}

HttpGet::~HttpGet() {
  done_ = nullptr;  // nobody is told about a request the program abandons
  if (reply_ != nullptr) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

bool HttpGet::Start(const std::string& url, const HttpGetOptions& options, Done done) {
  if (busy()) return false;
  const QUrl target(Q(url), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    // Answer asynchronously all the same, so callers see one behaviour.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(std::nullopt); });
    return true;
  }
  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(options.timeout_ms);
  if (!options.accept.empty()) request.setRawHeader("Accept", QByteArray::fromStdString(options.accept));

  body_.clear();
  max_body_bytes_ = options.max_body_bytes;
  done_ = std::move(done);
  reply_ = manager_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    const QByteArray chunk = reply_->read(max_body_bytes_ + 1 - static_cast<int>(body_.size()));
    body_.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    if (static_cast<int>(body_.size()) > max_body_bytes_) Finish(std::nullopt);
  });
  connect(reply_, &QNetworkReply::finished, this, [this] {
    if (reply_ == nullptr) return;
    const QByteArray rest = reply_->readAll();
    body_.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply_->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
                    static_cast<int>(body_.size()) <= max_body_bytes_;
    Finish(ok ? std::optional<std::string>(body_) : std::nullopt);
  });
  deadline_->start(options.timeout_ms);
  return true;
}

void HttpGet::Finish(std::optional<std::string> body) {
  deadline_->stop();
  if (reply_ != nullptr) {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(body));
}

}  // namespace platform::ui
