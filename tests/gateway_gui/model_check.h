// Qt's own checks of a model's contract, run on every change of the model;
// what they find is collected instead of only printed.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QtGlobal>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class ModelCheck {
 public:
  explicit ModelCheck(QAbstractItemModel* model) {
    if (State().alive++ == 0) {
      State().found.clear();
      State().outer = qInstallMessageHandler(&ModelCheck::Collect);
    }
    tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
  }
  ~ModelCheck() {
    tester_.reset();
    if (--State().alive == 0) qInstallMessageHandler(State().outer);
  }
  ModelCheck(const ModelCheck&) = delete;
  ModelCheck& operator=(const ModelCheck&) = delete;

  // What the checks of every ModelCheck alive found since the first was made.
  static const std::vector<std::string>& Failures() { return State().found; }

 private:
  struct Shared {
    int alive = 0;
    QtMessageHandler outer = nullptr;
    std::vector<std::string> found;
  };
  static Shared& State() {
    static Shared shared;
    return shared;
  }
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0) {
      State().found.push_back(message.toStdString());
    } else if (State().outer != nullptr) {
      State().outer(type, context, message);
    }
  }

  std::unique_ptr<QAbstractItemModelTester> tester_;
};
