// The four kinds of message box (error, information, confirmation, plain) and
// a warning box. Tests install a recorder that takes the messages and answers
// the questions without showing anything.
#pragma once

#include <deque>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

enum class BoxKind { kError, kWarning, kInformation, kConfirmYesNo, kConfirmYesNoCancel, kPlain };
enum class Answer { kOk, kYes, kNo, kCancel };

void ErrorBox(QWidget* parent, const std::string& text);
void WarningBox(QWidget* parent, const std::string& text);
void InfoBox(QWidget* parent, const std::string& text);
// Plain box: OK button, the application title as caption.
void PlainBox(QWidget* parent, const std::string& text);
bool ConfirmYesNo(QWidget* parent, const std::string& text);
Answer ConfirmYesNoCancel(QWidget* parent, const std::string& text);

// While one exists, a box asked for over `window` (or a widget in it) is
// placed over `over` instead: a dialog that loads before it appears has no
// place on screen for its boxes yet.
class BoxesOver {
 public:
  BoxesOver(const QWidget* window, QWidget* over);
  ~BoxesOver();
  BoxesOver(const BoxesOver&) = delete;
  BoxesOver& operator=(const BoxesOver&) = delete;
};

struct RecordedBox {
  BoxKind kind;
  std::string text;
};

// While one exists, boxes are recorded instead of shown; questions take the
// queued answers in turn (No when the queue is empty).
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  const std::vector<RecordedBox>& boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }

  Answer Record(BoxKind kind, const std::string& text);

 private:
  std::vector<RecordedBox> boxes_;
  std::deque<Answer> answers_;
  MessageRecorder* previous_;
};

}  // namespace platform::ui
