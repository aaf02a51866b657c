// The title panel at the top of the configurator's dialogs: the product code
// in large grey letters and a bold description under it.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace platform::ui {

class TitlePanel : public QFrame {
  Q_OBJECT

 public:
  TitlePanel(QWidget* parent, int width, int height);

  QLabel* L_SW_Code;
  QLabel* L_SW_Desc;
};

// The main window's cream background, shared by the dialogs.
void ApplyFormColours(QWidget* form);

// Grey text (CSS grey, #808080) in every state, through the palette.
void SetGreyText(QWidget* widget);

// Sets a plain-text label and sizes it to its text (labels are placed by position).
// A label not shown yet takes its size when it first shows, so that the hidden
// windows made at start lay out no text; a label in a layout is sized at once.
void SetLabel(QLabel* label, const QString& text);

// Sizes a label set by SetLabel now, for code that reads its size before it shows.
void SizeLabel(QLabel* label);

// A plain-text label placed at left, top.
QLabel* NewLabel(QWidget* parent, int left, int top);

// A dialog of fixed client size in the house colours, with its title panel
// showing the product code.
TitlePanel* SetUpDialog(QWidget* dialog, int width, int height, int title_height, const QString& product_code);

// A page of such a dialog: its whole width between the title panel and a
// bottom panel buttons_height high.
QFrame* NewPage(QWidget* dialog, int title_height, int buttons_height);

}  // namespace platform::ui

namespace platform::ui {

// The bottom panel of a dialog holding its OK and Cancel buttons, right-aligned.
class ButtonPanel : public QFrame {
  Q_OBJECT

 public:
  ButtonPanel(QWidget* parent, int width, int top, int height);

  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
};

}  // namespace platform::ui
