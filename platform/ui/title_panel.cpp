/*
 * Builds the frame of the fixed-size dialogs: a white title panel with a grey product-code label
 * and a bold description label, a page below it, and a button panel with OK and Cancel on the
 * right. SetLabel sizes a label to its text at once when the label is visible or in a layout.
 * Otherwise it gives the label one LabelSizer child that waits for its next Show event, so a label
 * filled before its window appears is sized at that time.
 */
#include "platform/ui/title_panel.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace platform::ui {
namespace {

// Child of a label set by SetLabel before it showed: sizes it at its next showing.
class LabelSizer : public QObject {
 public:
  // Parented to the label, so the sizer lives as long as the label; it filters only that label's
  // events.
  explicit LabelSizer(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

  void Wait() { pending_ = true; }

  void SizeNow() {
    pending_ = false;
    label_->adjustSize();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first Show after Wait sizes the label, and later shows pass through; events are
    // never consumed.
    if (pending_ && watched == label_ && event->type() == QEvent::Show) SizeNow();
    return false;
  }

 private:
  QLabel* label_;
  bool pending_ = false;
};

LabelSizer* SizerOf(const QLabel* label) {
  // SetLabel reuses the sizer found here, so each label gets at most one.
  for (QObject* child : label->children()) {
    if (auto* sizer = dynamic_cast<LabelSizer*>(child)) return sizer;
  }
  return nullptr;
}

bool InLayout(const QLabel* label) {
  const QWidget* parent = label->parentWidget();
  return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(label) >= 0;
}

}  // namespace

TitlePanel::TitlePanel(QWidget* parent, int width, int height) : QFrame(parent) {
  setGeometry(0, 0, width, height);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  L_SW_Code = new QLabel(this);
  L_SW_Code->setTextFormat(Qt::PlainText);
  QFont code_font = L_SW_Code->font();
  // 32-pixel letters where the panel has room; a low panel keeps both lines apart.
  code_font.setPixelSize(std::clamp(height - 26, 14, 32));
  L_SW_Code->setFont(code_font);
  SetGreyText(L_SW_Code);
  L_SW_Code->move(16, 2);

  L_SW_Desc = new QLabel(this);
  L_SW_Desc->setTextFormat(Qt::PlainText);
  QFont desc_font = L_SW_Desc->font();
  desc_font.setBold(true);
  L_SW_Desc->setFont(desc_font);
  // The description sits 18 pixels above the panel's bottom edge.
  L_SW_Desc->move(16, height - 18);
}

void SetLabel(QLabel* label, const QString& text) {
  label->setText(text);
  // Sizing through SizeLabel also clears a waiting sizer, so a later show does not size the label
  // again.
  if (label->isVisible() || InLayout(label)) {
    SizeLabel(label);
  } else {
    LabelSizer* sizer = SizerOf(label);
    (sizer != nullptr ? sizer : new LabelSizer(label))->Wait();
  }
}

void SizeLabel(QLabel* label) {
  if (LabelSizer* sizer = SizerOf(label)) {
    sizer->SizeNow();
  } else {
    label->adjustSize();
  }
}

QLabel* NewLabel(QWidget* parent, int left, int top) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  return label;
}

TitlePanel* SetUpDialog(QWidget* dialog, int width, int height, int title_height, const QString& product_code) {
  dialog->setFixedSize(width, height);
  ApplyFormColours(dialog);
  auto* panel = new TitlePanel(dialog, width, title_height);
  SetLabel(panel->L_SW_Code, product_code);
  return panel;
}

QFrame* NewPage(QWidget* dialog, int title_height, int buttons_height) {
  auto* page = new QFrame(dialog);
  // The page spans the width between the title panel and the button strip: a 400-high dialog with
  // a 60 title and 40 for buttons gives a 300-high page at y 60.
  page->setGeometry(0, title_height, dialog->width(), dialog->height() - title_height - buttons_height);
  return page;
}

void ApplyFormColours(QWidget* form) {
  form->setAutoFillBackground(true);
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, QColor(248, 247, 237));
  form->setPalette(palette);
}

void SetGreyText(QWidget* widget) {
  // A palette, not a style sheet: a style sheet gives the widget a style of its own to make and polish.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  widget->setPalette(palette);
}

ButtonPanel::ButtonPanel(QWidget* parent, int width, int top, int height) : QFrame(parent) {
  setGeometry(0, top, width, height);
  setFrameShape(QFrame::NoFrame);
  constexpr int kButtonWidth = 90;
  constexpr int kButtonHeight = 26;
  // The buttons are centred vertically; an odd spare height puts the extra pixel below them.
  const int button_top = (height - kButtonHeight) / 2;
  Btn_OK = new QPushButton(this);
  // With a 400-wide panel, OK spans x 196 to 286 and Cancel spans 298 to 388: 12 pixels between
  // them and 12 from the right edge.
  Btn_OK->setGeometry(width - 2 * kButtonWidth - 24, button_top, kButtonWidth, kButtonHeight);
  Btn_OK->setDefault(true);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setGeometry(width - kButtonWidth - 12, button_top, kButtonWidth, kButtonHeight);
}

}  // namespace platform::ui
