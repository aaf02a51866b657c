// The network side of HttpGet. It lives in a module of its own beside the
// program, so that Qt Network and the libraries under it load at the first
// request, not at start.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QUrl;

namespace platform::ui {

class HttpTransfer {
 public:
  using Done = std::function<void(std::optional<std::string>)>;

  virtual ~HttpTransfer() = default;

  // One GET of an http or https address, HTTP/1.1, no redirects, no cookies,
  // no cache. done gets the body of a 2xx answer of at most max_body_bytes, or
  // nothing for any failure; it is called once, after the request is gone.
  virtual void Get(const QUrl& url, int timeout_ms, int max_body_bytes, const std::string& accept, Done done) = 0;
  // Ends the running request, if any, without calling its done.
  virtual void Abort() = 0;
};

}  // namespace platform::ui

// The module's one entry point: a new transfer, owned by the caller.
extern "C" platform::ui::HttpTransfer* TesslarNewHttpTransfer();
