// A dialog whose show handler loads what it edits and can fail. exec() runs
// the show handler before the dialog appears and returns Rejected when it
// fails, so nothing is ever written back over a file that did not load; a
// plain show() closes the dialog again as Cancel in that case. A show the user
// did not ask for (un-minimising) does not reload and lose the edits. The
// boxes of the load, shown before the dialog is on screen, are centred over
// the window it was opened from (its parent's).
#pragma once

#include <QDialog>

#include <functional>

namespace platform::ui {

class LoadingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LoadingDialog(QWidget* parent = nullptr, bool centre_on_screen = false);

  int exec() override;

 protected:
  // Resets the controls and loads; false when the dialog must not open.
  virtual bool FormShow() = 0;
  void showEvent(QShowEvent* event) override;
  // For the OK handler: after a failed load, closes as Cancel, writing
  // nothing back, and returns true.
  bool RejectIfLoadFailed();
  // Runs save; a file error it throws is shown and gives false: the old file
  // is intact and the dialog stays open with the edits.
  bool Saved(const std::function<void()>& save);

 private:
  bool Load();

  bool centre_on_screen_;
  bool load_failed_ = false;
  bool loaded_for_show_ = false;  // exec() has run FormShow for the coming show
};

}  // namespace platform::ui
