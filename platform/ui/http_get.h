// One HTTP GET at a time, asynchronous and bounded: a whole-query time-out, a
// body limit, no redirects (a 3xx is a failure), no cookies, HTTP/1.1 only.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace platform::ui {

class HttpTransfer;

struct HttpGetOptions {
  int timeout_ms = 15'000;
  int max_body_bytes = 4096;
  std::string accept;  // Accept header; empty for none
};

class HttpGet : public QObject {
  Q_OBJECT

 public:
  // The body of a 2xx answer, or nothing for any failure.
  using Done = std::function<void(std::optional<std::string>)>;

  explicit HttpGet(QObject* parent = nullptr);
  ~HttpGet() override;

  // False (and done is not called) while another request runs.
  bool Start(const std::string& url, const HttpGetOptions& options, Done done);
  bool busy() const { return running_; }

 private:
  void Finish(std::optional<std::string> body);

  std::unique_ptr<HttpTransfer> transfer_;  // made at the first request
  QTimer* deadline_;
  bool running_ = false;
  Done done_;
};

}  // namespace platform::ui
