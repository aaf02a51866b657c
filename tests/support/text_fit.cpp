/*
 * Finds texts that a window's widgets cannot show whole. For each measured child of a known kind,
 * Finder computes the room the control's style leaves for its text and compares it with the width
 * the font needs, recording one line per cut text. CutTextsOnEveryPage repeats this with every
 * page of each visible tab widget shown in turn and merges the lines. RoomFaults checks one
 * label's placement and overlaps, and when its text is cut, its ellipsis and tooltip.
 */
#include "support/text_fit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <set>

#include "platform/ui/elided_label.h"
#include "platform/ui/form_font.h"

namespace test_support {
namespace {

// The style options the controls build for their own painting.
struct CheckBoxAccess : QCheckBox {
  using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton {
  using QRadioButton::initStyleOption;
};
struct GroupBoxAccess : QGroupBox {
  using QGroupBox::initStyleOption;
};
struct ComboBoxAccess : QComboBox {
  using QComboBox::initStyleOption;
};

// Object names, or class names where unnamed, from just below window down to widget, joined by
// '/'; an unnamed group box holding "ok" gives "QGroupBox/ok".
std::string PathOf(const QWidget* widget, const QWidget* window) {
  std::string path;
  for (const QWidget* at = widget; at != nullptr && at != window; at = at->parentWidget()) {
    const QString name = at->objectName().isEmpty() ? QString::fromUtf8(at->metaObject()->className()) : at->objectName();
    path = name.toStdString() + (path.empty() ? "" : "/") + path;
  }
  return path;
}

class Finder {
 public:
  explicit Finder(const QWidget* window) : window_(window) {}

  // Only these control kinds are measured; any other widget adds no line.
  void Check(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      Label(label);
    } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
      // The member pointer obtained through the access type is applied to the real widget, so the
      // option matches what the check box paints with.
      QStyleOptionButton option;
      (check->*(&CheckBoxAccess::initStyleOption))(&option);
      Fits(check, check->text(), check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width());
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
      QStyleOptionButton option;
      (radio->*(&RadioButtonAccess::initStyleOption))(&option);
      Fits(radio, radio->text(),
           radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width());
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      PushButton(button);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
      GroupBox(box);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
      ComboBox(combo);
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      Header(header);
    }
  }

  std::vector<std::string> cut;

 private:
  // Widths use the widget's own font; with TextShowMnemonic, an '&' marker takes no width.
  void Fits(const QWidget* widget, const QString& text, int room, int flags = Qt::TextShowMnemonic) {
    if (text.isEmpty()) return;
    const int needs = widget->fontMetrics().size(flags, text).width();
    if (needs > room) Report(widget, text, needs, room);
  }

  // Each line reads: window class, path, optional where, the quoted text, then needed versus
  // available size.
  void Report(const QWidget* widget, const QString& text, int needs, int room, const std::string& where = "",
              const char* what = " px, has ") {
    cut.push_back(std::string(window_->metaObject()->className()) + " " + PathOf(widget, window_) + where + ": \"" +
                  text.toStdString() + "\" needs " + std::to_string(needs) + what + std::to_string(room));
  }

  void Label(const QLabel* label) {
    const QString text = label->text();
    // An ElidedLabel shortens its own text, so it is left to RoomFaults.
    if (text.isEmpty() || qobject_cast<const platform::ui::ElidedLabel*>(label) != nullptr) return;
    if (label->wordWrap()) {
      // The lines it wraps into must all show.
      const int needs = label->heightForWidth(label->width());
      if (needs > label->height()) Report(label, text, needs, label->height(), "", " px of height, has ");
      return;
    }
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
      // The label lays its document out itself; its wish is the room it needs.
      const int needs = label->sizeHint().width();
      if (needs > label->width()) Report(label, text, needs, label->width());
      return;
    }
    int indent = label->indent();
    // A negative indent means the default: half the width of an 'x' when the label has a frame,
    // otherwise none.
    if (indent < 0) indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = label->alignment();
    // The indent applies only with left or right alignment, so centred text gets none.
    if ((align & (Qt::AlignLeft | Qt::AlignRight)) == 0) indent = 0;
    // With a 200-pixel contents width, a margin of 4 and no indent, the room is 200 - 8 - 0 = 192.
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    // Tabs are expanded as they are drawn; '&' is treated as a mnemonic only when a buddy is set.
    const int flags = Qt::TextExpandTabs | (label->buddy() != nullptr ? Qt::TextShowMnemonic : 0);
    Fits(label, text, room, flags);
  }

  void PushButton(const QPushButton* button) { Fits(button, button->text(), platform::ui::CaptionRoom(button)); }

  void GroupBox(const QGroupBox* box) {
    if (box->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    (box->*(&GroupBoxAccess::initStyleOption))(&option);
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title keeps the same margin from the right edge as from the left.
    const int room = box->width() - 2 * label.left();
    if (label.width() > room) Report(box, box->title(), label.width(), room);
  }

  void ComboBox(const QComboBox* combo) {
    if (combo->isEditable()) return;  // typed text scrolls
    QStyleOptionComboBox option;
    (combo->*(&ComboBoxAccess::initStyleOption))(&option);
    // The style draws the current item one pixel in from each side of the field.
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() - 2;
    // Every item must fit, not just the current one; flags 0 measures '&' as a literal character.
    for (int i = 0; i < combo->count(); ++i) Fits(combo, combo->itemText(i), room, 0);
  }

  void Header(const QHeaderView* header) {
    const QAbstractItemModel* model = header->model();
    // Without a model or when hidden, the header has nothing to measure.
    if (model == nullptr || header->isHidden()) return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const Qt::Orientation orientation = header->orientation();
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
      const QString text = model->headerData(section, orientation, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QFont font = header->font();
      if (const QVariant role = model->headerData(section, orientation, Qt::FontRole); role.isValid()) {
        // resolve fills any properties the model's font leaves unset from the header's font.
        font = qvariant_cast<QFont>(role).resolve(font);
      }
      // A horizontal header gives each section its own width; a vertical one gives every row the
      // header's whole width.
      const int length = orientation == Qt::Horizontal ? header->sectionSize(section) : header->width();
      int room = length - 2 * margin;
      if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section) {
        // With a 100-pixel section and a margin of 4, the room is 92; a 16-pixel sort mark plus
        // one more margin leaves 72.
        room -= header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
      }
      const int needs = QFontMetrics(font).size(0, text).width();
      if (needs > room) Report(header, text, needs, room, " section " + std::to_string(section));
    }
  }

  const QWidget* window_;
};

// Shown, or hidden but placed and sized by the code (a page or panel that a
// later step shows), and not laid out by a layout that has not run yet.
bool Measured(const QWidget* widget, const QWidget* window) {
  // A hidden widget counts only if it was explicitly resized and its parent has no layout that
  // would later move it.
  if (widget->isVisibleTo(window)) return true;
  const QWidget* parent = widget->parentWidget();
  return widget->testAttribute(Qt::WA_Resized) && parent != nullptr && parent->layout() == nullptr;
}

}  // namespace

std::vector<std::string> CutTexts(const QWidget* window) {
  Finder finder(window);
  for (const QWidget* widget : window->findChildren<const QWidget*>()) {
    // Widgets that belong to another top-level window under this one are skipped.
    if (widget->window() != window || !Measured(widget, window)) continue;
    // Polishing applies the style and font first, so the sizes are the ones the widget is drawn
    // with.
    const_cast<QWidget*>(widget)->ensurePolished();
    finder.Check(widget);
  }
  return finder.cut;
}

std::vector<std::string> RoomFaults(QLabel* label) {
  std::vector<std::string> faults;
  const QWidget* window = label->window();
  const auto fault = [&](const std::string& what) {
    faults.push_back(std::string(window->metaObject()->className()) + " " + PathOf(label, window) + " \"" +
                     label->text().toStdString() + "\": " + what);
  };
  const auto rect = [](const QRect& r) {
    return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  const QWidget* parent = label->parentWidget();
  // Compares the label's geometry, in parent coordinates, with the parent's own rectangle.
  if (!parent->rect().contains(label->geometry())) {
    fault("at " + rect(label->geometry()) + ", out of its parent " + rect(parent->rect()));
  }
  // The label's rectangle in window coordinates, from its top-left corner mapped into the window.
  const QRect in_window(label->mapTo(window, QPoint()), label->size());
  if (!window->rect().contains(in_window)) {
    fault("at " + rect(in_window) + ", out of the window " + rect(window->rect()));
  }
  // Only visible direct siblings that overlap the label, without containing it, are reported.
  for (const QWidget* other : parent->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A sibling the label lies wholly inside is a frame drawn round it.
    if (other == label || other->isWindow() || !other->isVisible() ||
        !other->geometry().intersects(label->geometry()) || other->geometry().contains(label->geometry())) {
      continue;
    }
    const auto* other_label = qobject_cast<const QLabel*>(other);
    fault("over " + PathOf(other, window) +
          (other_label != nullptr ? " \"" + other_label->text().toStdString() + "\"" : ""));
  }

  // When the whole text fits, only the placement and overlap faults are returned.
  if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()) return faults;
  const auto* elided = qobject_cast<const platform::ui::ElidedLabel*>(label);
  // A cut text passes only on an ElidedLabel whose shown text ends with the ellipsis character.
  if (elided == nullptr || !elided->ShownText().endsWith(QChar(0x2026))) {
    fault("cut by its edge");
    return faults;
  }
  const QPoint middle = label->rect().center();
  // A tooltip event at the label's centre, like the one hovering there produces.
  QHelpEvent help(QEvent::ToolTip, middle, label->mapToGlobal(middle));
  QCoreApplication::sendEvent(label, &help);
  if (!QToolTip::isVisible()) {
    fault("cut, and no tooltip");
    return faults;
  }
  // The tooltip may be rich text, so it is reduced to plain text before being compared.
  const QString tip = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  if (tip != label->text()) fault("cut, its tooltip \"" + tip.toStdString() + "\"");
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    const int screen = label->screen()->availableGeometry().width();
    // Tooltip windows have the class QTipLabel; one wider than the label's screen is reported.
    if (top->inherits("QTipLabel") && top->isVisible() && top->width() > screen) {
      fault("its tooltip " + std::to_string(top->width()) + " px wide on a screen of " + std::to_string(screen));
    }
  }
  // Hidden so that a later check starts with no tooltip showing.
  QToolTip::hideText();
  return faults;
}

std::vector<std::string> CutTextsOnEveryPage(QWidget* window) {
  // The set merges lines repeated across pages and returns them sorted.
  std::set<std::string> cut;
  const auto add = [&cut, window] {
    // Posted layout and resize events run first, so each page is measured as it would be shown.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (std::string& line : CutTexts(window)) cut.insert(std::move(line));
  };
  add();
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    // Tab widgets hidden in the window are skipped, and their pages are not switched.
    if (!tabs->isVisibleTo(window)) continue;
    const int shown = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
      if (page == shown) continue;
      tabs->setCurrentIndex(page);
      add();
    }
    // The page shown at the start is restored after every page has been checked.
    tabs->setCurrentIndex(shown);
  }
  return {cut.begin(), cut.end()};
}

}  // namespace test_support
