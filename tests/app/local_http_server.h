// An HTTP server on 127.0.0.1 for the version check tests: each connection
// gets the canned answer, or nothing, or a body that never ends, or waits
// for the test to release the answer.
#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>
#include <vector>

class LocalHttpServer : public QTcpServer {
  Q_OBJECT

 public:
  enum class Mode { kAnswer, kSilent, kEndlessBody, kHold };

  LocalHttpServer();

  void Answer(const std::string& raw_response) {
    mode_ = Mode::kAnswer;
    response_ = raw_response;
  }
  void SetMode(Mode mode) { mode_ = mode; }
  // A 200 answer with this body.
  void AnswerBody(const std::string& body);
  // Requests get no answer until Release(): the canned answer comes when the
  // test says, so no outcome depends on timing.
  void Hold() { mode_ = Mode::kHold; }
  // Sends the canned answer to the held requests, and to any later one.
  void Release();

  std::string base() const;  // "http://127.0.0.1:<port>"
  const std::string& last_request() const { return last_request_; }
  int requests() const { return requests_; }

 private:
  void Reply(QTcpSocket* socket);

  Mode mode_ = Mode::kAnswer;
  std::string response_;
  std::string last_request_;
  int requests_ = 0;
  std::vector<QPointer<QTcpSocket>> held_;
};
