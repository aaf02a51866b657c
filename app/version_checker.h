// Asks the version service whether a newer version exists, without blocking
// the window. One query at a time: a second caller waits for the same answer.
// The main window's timer and the options dialog share it.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace platform::ui {
class HttpGet;
}

class VersionChecker : public QObject {
  Q_OBJECT

 public:
  explicit VersionChecker(QObject* parent = nullptr);

  // done(true) when the service names a newer version; any failure gives false.
  void Check_Version(std::function<void(bool)> done);
  bool busy() const;

 signals:
  // A query began, or ended after its callers had their answer; busy() says which.
  void BusyChanged();

 private:
  platform::ui::HttpGet* http_;
  std::vector<std::function<void(bool)>> waiting_;
};
