/*
 * Every box goes through Show, which gives it to the active MessageRecorder when one exists and
 * otherwise builds a modal QMessageBox with plain text, and with an icon, caption and buttons
 * chosen by kind. BoxesOver adds a window-to-widget redirect for its lifetime, and PlacedOver
 * applies the redirects to pick the box's parent. Recorders and redirects are both process-wide
 * stacks, so each must be destroyed in the reverse order of creation: the destructors restore the
 * previous recorder or pop the last redirect.
 */
#include "platform/ui/message_box.h"

#include <QMessageBox>

#include "platform/ui/app_title.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

MessageRecorder* g_recorder = nullptr;

struct Redirect {
  const QWidget* window;
  QWidget* over;
};
std::vector<Redirect> g_redirects;  // the innermost last

QWidget* PlacedOver(QWidget* parent) {
  // The innermost redirect is checked first; a target that lies in a window named by an outer
  // redirect is moved on again by that outer one. A null parent stays null.
  for (auto r = g_redirects.rbegin(); r != g_redirects.rend(); ++r) {
    if (parent != nullptr && parent->window() == r->window) parent = r->over;
  }
  return parent;
}

Answer Show(QWidget* parent, BoxKind kind, const std::string& text) {
  // A recorder takes the box before any widget is made, so nothing is shown.
  if (g_recorder != nullptr) return g_recorder->Record(kind, text);
  QMessageBox box(PlacedOver(parent));
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(text));
  switch (kind) {
    case BoxKind::kError:
      box.setIcon(QMessageBox::Critical);
      box.setWindowTitle(QStringLiteral("Error"));
      break;
    case BoxKind::kWarning:
      box.setIcon(QMessageBox::Warning);
      box.setWindowTitle(QStringLiteral("Warning"));
      break;
    case BoxKind::kInformation:
      box.setIcon(QMessageBox::Information);
      box.setWindowTitle(QStringLiteral("Information"));
      break;
    case BoxKind::kConfirmYesNo:
    case BoxKind::kConfirmYesNoCancel:
      box.setIcon(QMessageBox::Question);
      box.setWindowTitle(QStringLiteral("Confirm"));
      break;
    case BoxKind::kPlain:
      box.setWindowTitle(Q(kAppTitle));
      break;
  }
  // Only the two confirm kinds get Yes/No buttons; every other kind has OK alone, so the default
  // branch below gives them kOk.
  if (kind == BoxKind::kConfirmYesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  } else if (kind == BoxKind::kConfirmYesNoCancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    case QMessageBox::Cancel:
      return Answer::kCancel;
    default:
      // Escape on a question box counts as the safe answer.
      return kind == BoxKind::kConfirmYesNoCancel ? Answer::kCancel
             : kind == BoxKind::kConfirmYesNo     ? Answer::kNo
                                                  : Answer::kOk;
  }
}

}  // namespace

BoxesOver::BoxesOver(const QWidget* window, QWidget* over) { g_redirects.push_back({window, over}); }
BoxesOver::~BoxesOver() { g_redirects.pop_back(); }

// The recorder made last is the active one; the previous one is kept so that nested recorders
// restore in turn.
MessageRecorder::MessageRecorder() : previous_(g_recorder) { g_recorder = this; }
MessageRecorder::~MessageRecorder() { g_recorder = previous_; }

Answer MessageRecorder::Record(BoxKind kind, const std::string& text) {
  boxes_.push_back({kind, text});
  // Only questions use the queue; the other kinds count as acknowledged. An empty queue answers
  // kNo for both question kinds.
  if (kind != BoxKind::kConfirmYesNo && kind != BoxKind::kConfirmYesNoCancel) return Answer::kOk;
  if (answers_.empty()) return Answer::kNo;
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void ErrorBox(QWidget* parent, const std::string& text) { Show(parent, BoxKind::kError, text); }
void WarningBox(QWidget* parent, const std::string& text) { Show(parent, BoxKind::kWarning, text); }
void InfoBox(QWidget* parent, const std::string& text) { Show(parent, BoxKind::kInformation, text); }
void PlainBox(QWidget* parent, const std::string& text) { Show(parent, BoxKind::kPlain, text); }
// Any answer but Yes, Escape included, counts as No.
bool ConfirmYesNo(QWidget* parent, const std::string& text) {
  return Show(parent, BoxKind::kConfirmYesNo, text) == Answer::kYes;
}
Answer ConfirmYesNoCancel(QWidget* parent, const std::string& text) {
  return Show(parent, BoxKind::kConfirmYesNoCancel, text);
}

}  // namespace platform::ui
