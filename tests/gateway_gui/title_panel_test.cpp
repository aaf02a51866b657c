/*
 * Checks how SetLabel sizes a label made by NewLabel at a given position. A label whose window is
 * still hidden takes the size hint of its last text once it shows, even when it sits on a tab page
 * that shows later. A label that is already visible is sized at once. SizeLabel applies the size
 * before the first show, and a later resize made by the caller survives the show. A label managed
 * by a layout keeps the geometry the layout gives it.
 */
#include "platform/ui/title_panel.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using platform::ui::NewLabel;
using platform::ui::SetLabel;
using platform::ui::SizeLabel;

// Long enough that its size hint is wider than 100 pixels, which tells a fitted label apart from a
// fresh one.
const QString kLong = QStringLiteral("A label text well wider than a fresh label's own width");

// Labels set while their window is hidden take their text's size when they
// first show, on whatever page they stand.
TEST(SetLabel, LabelSetBeforeItShowsFitsItsLastTextWhenShown) {
  QWidget window;
  window.resize(600, 200);
  auto* pages = new QTabWidget(&window);
  pages->setGeometry(0, 40, 600, 160);
  auto* first = new QWidget();
  auto* second = new QWidget();
  pages->addTab(first, QStringLiteral("first"));
  pages->addTab(second, QStringLiteral("second"));
  QLabel* top = NewLabel(&window, 4, 4);
  // This label stands on the second tab, which stays hidden until the second tab is made current,
  // so its sizing must wait for that page to show.
  QLabel* on_page = NewLabel(second, 4, 4);
  // Two texts in a row: only the last one may decide the size once the window shows.
  SetLabel(top, QStringLiteral("x"));
  SetLabel(top, kLong);
  SetLabel(on_page, kLong);

  window.show();
  QApplication::processEvents();
  EXPECT_EQ(top->size(), top->sizeHint());
  EXPECT_GT(top->width(), 100);  // wider than a fresh label
  EXPECT_EQ(top->pos(), QPoint(4, 4));

  pages->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(on_page->size(), on_page->sizeHint());

  // Shown: sized at once, no event needed.
  SetLabel(top, QStringLiteral("x"));
  EXPECT_EQ(top->size(), top->sizeHint());
}

TEST(SetLabel, SizeLabelGivesTheSizeBeforeTheLabelShows) {
  QWidget window;
  window.resize(600, 100);
  QLabel* label = NewLabel(&window, 4, 4);
  SetLabel(label, kLong);
  SizeLabel(label);
  const QSize fitted = label->sizeHint();
  EXPECT_EQ(label->size(), fitted);
  // Stands for code that widens the label after learning its fitted size; the show must not undo
  // this by fitting it again.
  label->resize(fitted.width() + 30, fitted.height());  // code that places it by its size
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(label->width(), fitted.width() + 30);
}

TEST(SetLabel, LabelInALayoutKeepsTheLayoutsGeometry) {
  QWidget window;
  window.resize(600, 100);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* label = new QLabel(&window);
  layout->addWidget(label);
  SetLabel(label, QStringLiteral("x"));
  window.show();
  QApplication::processEvents();
  // The window is 600 wide and the margins take 8 on each side, so 584. SetLabel must not shrink
  // the label to the size hint of "x".
  EXPECT_EQ(label->width(), 600 - 16);
}

}  // namespace
