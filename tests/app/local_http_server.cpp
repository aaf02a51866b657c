#include "local_http_server.h"

#include <QTimer>

LocalHttpServer::LocalHttpServer() {
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        last_request_ += socket->readAll().toStdString();
        // last_request_ is shared by every socket and is never cleared. Once any request has ended
        // its headers, each later readyRead counts as a request.
        if (last_request_.find("\r\n\r\n") == std::string::npos) return;
        ++requests_;
        switch (mode_) {
          case Mode::kSilent:
            return;
          case Mode::kHold:
            held_.emplace_back(socket);
            return;
          case Mode::kAnswer:
            Reply(socket);
            return;
          case Mode::kEndlessBody:
            break;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
        // The timer is the socket's child, so the socket's deleteLater on disconnect also ends the
        // pump.
        auto* pump = new QTimer(socket);
        connect(pump, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(512, 'x')); });
        pump->start(5);
      });
    }
  });
}

void LocalHttpServer::Reply(QTcpSocket* socket) {
  socket->write(response_.data(), static_cast<qint64>(response_.size()));
  socket->disconnectFromHost();
}

void LocalHttpServer::Release() {
  mode_ = Mode::kAnswer;
  for (const QPointer<QTcpSocket>& socket : held_) {
    // A QPointer turns null once its socket is deleted after the peer hangs up, so those sockets
    // are skipped.
    if (socket != nullptr) Reply(socket);
  }
  held_.clear();
}

void LocalHttpServer::AnswerBody(const std::string& body) {
  Answer("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body);
}

std::string LocalHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }
