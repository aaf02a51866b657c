// An HTTP server on 127.0.0.1 for the version check tests: each connection
// gets the canned answer, or nothing, or a body that never ends.
#pragma once

#include <QTcpServer>

#include <string>

class LocalHttpServer : public QTcpServer {
  Q_OBJECT

 public:
  enum class Mode { kAnswer, kSilent, kEndlessBody };

  LocalHttpServer();

  void Answer(const std::string& raw_response) {
    mode_ = Mode::kAnswer;
    response_ = raw_response;
  }
  void SetMode(Mode mode) { mode_ = mode; }
  // A 200 answer with this body.
  void AnswerBody(const std::string& body);

  std::string base() const;  // "http://127.0.0.1:<port>"
  const std::string& last_request() const { return last_request_; }
  int requests() const { return requests_; }

 private:
  Mode mode_ = Mode::kAnswer;
  std::string response_;
  std::string last_request_;
  int requests_ = 0;
};
