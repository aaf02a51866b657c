#include "platform/ui/first_show.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PaintCount : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// The step runs once, when its widget first shows and before either it or the
// window paints; a hidden page's step waits for the page.
TEST(AtFirstShow, RunsOnceWhenTheWidgetFirstShowsBeforeItPaints) {
  PaintCount window;
  window.resize(300, 200);
  auto* page = new PaintCount(&window);
  page->setGeometry(0, 0, 300, 200);
  page->hide();
  int window_runs = 0;
  int page_runs = 0;
  int paints_before_step = -1;
  platform::ui::AtFirstShow(&window, [&] {
    ++window_runs;
    paints_before_step = window.paints;
  });
  platform::ui::AtFirstShow(page, [&] { ++page_runs; });
  QApplication::processEvents();
  EXPECT_EQ(window_runs, 0);

  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window_runs, 1);
  EXPECT_EQ(paints_before_step, 0);
  EXPECT_EQ(page_runs, 0);

  page->show();
  window.hide();
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window_runs, 1);
  EXPECT_EQ(page_runs, 1);
}

}  // namespace
