/*
 * Implements HttpTransfer over Qt Network, with one reply tracked at a time. readyRead reads no
 * more than one byte past the limit. finished accepts only a reply with no error, a 2xx status and
 * a body within the limit. Complete and Abort both go through Drop, so no later signal of a
 * dropped reply reaches the handlers.
 */
#include "platform/ui/http_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace platform::ui {
namespace {

class NetworkTransfer final : public HttpTransfer {
 public:
  // Destroying the transfer ends its request without calling done.
  ~NetworkTransfer() override { Abort(); }

  void Get(const QUrl& url, int timeout_ms, int max_body_bytes, const std::string& accept, Done done) override {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeout_ms);
    if (!accept.empty()) request.setRawHeader("Accept", QByteArray::fromStdString(accept));

    body_.clear();
    max_body_bytes_ = max_body_bytes;
    done_ = std::move(done);
    reply_ = manager_.get(request);
    QObject::connect(reply_, &QNetworkReply::readyRead, &context_, [this] {
      // With a limit of 4096 and 4000 bytes held, at most 97 are read; if all arrive, 4097 exceeds
      // the limit and the request fails.
      const QByteArray chunk = reply_->read(max_body_bytes_ + 1 - static_cast<int>(body_.size()));
      body_.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
      if (static_cast<int>(body_.size()) > max_body_bytes_) Complete(std::nullopt);
    });
    QObject::connect(reply_, &QNetworkReply::finished, &context_, [this] {
      if (reply_ == nullptr) return;
      const QByteArray rest = reply_->readAll();
      body_.append(rest.constData(), static_cast<std::size_t>(rest.size()));
      const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const bool ok = reply_->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
                      static_cast<int>(body_.size()) <= max_body_bytes_;
      Complete(ok ? std::optional<std::string>(body_) : std::nullopt);
    });
  }

  void Abort() override {
    done_ = nullptr;
    Drop();
  }

 private:
  void Drop() {
    if (reply_ == nullptr) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // Only the handlers bound to context_ are cut, before abort, so a finished signal that abort
    // raises runs none of them.
    reply->disconnect(&context_);
    reply->abort();
    reply->deleteLater();
  }

  void Complete(std::optional<std::string> body) {
    Drop();
    // done is taken out before it is called, so it may start another Get without its new done
    // being cleared.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(std::move(body));
  }

  QNetworkAccessManager manager_;
  QObject context_;  // receiver of the reply's signals, so that dropping a reply cuts ours only
  QNetworkReply* reply_ = nullptr;
  std::string body_;
  int max_body_bytes_ = 0;
  Done done_;
};

}  // namespace
}  // namespace platform::ui

// The C name lets the module be resolved by name; the caller owns the result.
extern "C" Q_DECL_EXPORT platform::ui::HttpTransfer* TesslarNewHttpTransfer() {
  return new platform::ui::NetworkTransfer();
}
