// Every text of every window of every variant shows whole, in the built-in
// English texts, after the window's show handler has set its own.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>

#include "gateway/comm_params_dialog.h"
#include "gui_fixture.h"
#include "platform/ui/form_font.h"
#include "support/text_fit.h"

namespace {

class TextsFit : public MainWindowFixture, public testing::WithParamInterface<int> {};

constexpr const char* kText = "Network Start at Start-up";

// Each kind of control the check knows, made `width` wide with kText.
struct ControlKind {
  const char* name;
  std::function<void(QWidget* window, int width)> make;
};

const ControlKind kKinds[] = {
    {"label", [](QWidget* w, int width) { (new QLabel(kText, w))->setGeometry(0, 0, width, 20); }},
    {"wrapping label",
     [](QWidget* w, int width) {
       auto* label = new QLabel(kText, w);
       label->setWordWrap(true);
       label->setGeometry(0, 0, width / 2, 20);  // the half-wide one needs more lines than it has
     }},
    {"button", [](QWidget* w, int width) { (new QPushButton(kText, w))->setGeometry(0, 0, width, 26); }},
    {"check box", [](QWidget* w, int width) { (new QCheckBox(kText, w))->setGeometry(0, 0, width, 20); }},
    {"radio button", [](QWidget* w, int width) { (new QRadioButton(kText, w))->setGeometry(0, 0, width, 20); }},
    {"group box", [](QWidget* w, int width) { (new QGroupBox(kText, w))->setGeometry(0, 0, width, 60); }},
    {"drop-down list",
     [](QWidget* w, int width) {
       auto* combo = new QComboBox(w);
       combo->addItems({"1", kText});
       combo->setGeometry(0, 0, width, 24);
     }},
    {"table header",
     [](QWidget* w, int width) {
       auto* table = new QTableWidget(1, 2, w);
       table->setHorizontalHeaderLabels({"N", kText});
       table->setGeometry(0, 0, 500, 100);
       table->setColumnWidth(1, width);
     }},
    {"hidden page",
     [](QWidget* w, int width) {
       auto* page = new QWidget(w);
       page->setGeometry(0, 0, 400, 100);
       (new QLabel(kText, page))->setGeometry(0, 0, width, 20);
       page->hide();  // a later step shows it
     }},
};

TEST(CutTexts, ReportsEachKindOfControlWhoseTextEndsInsideIt) {
  for (const ControlKind& kind : kKinds) {
    for (const int width : {300, 100}) {
      QWidget window;
      window.resize(520, 200);
      kind.make(&window, width);
      window.show();
      QCoreApplication::processEvents();
      const std::vector<std::string> cut = test_support::CutTexts(&window);
      if (width == 300) {
        EXPECT_TRUE(cut.empty()) << kind.name << ": " << testing::PrintToString(cut);
      } else {
        ASSERT_EQ(cut.size(), 1u) << kind.name;
        EXPECT_NE(cut[0].find(kText), std::string::npos) << cut[0];
      }
    }
  }
}

// The check and the program's own caption fitting measure a button alike,
// a menu indicator taking its share of the room.
TEST(CutTexts, ButtonMenuIndicatorTakesCaptionRoom) {
  QWidget window;
  window.resize(520, 200);
  auto* button = new QPushButton(kText, &window);
  window.show();
  QCoreApplication::processEvents();
  int width = 40;
  do {
    button->setGeometry(0, 0, ++width, 26);
  } while (!test_support::CutTexts(&window).empty() && width < 500);
  ASSERT_LT(width, 500);  // the narrowest button that shows the caption
  const int pixels = QFontInfo(button->font()).pixelSize();
  platform::ui::FitCaptionFont(button);
  EXPECT_EQ(QFontInfo(button->font()).pixelSize(), pixels);

  button->setMenu(new QMenu(button));
  EXPECT_EQ(test_support::CutTexts(&window).size(), 1u);
  platform::ui::FitCaptionFont(button);
  EXPECT_LT(QFontInfo(button->font()).pixelSize(), pixels);
  EXPECT_TRUE(test_support::CutTexts(&window).empty());
}

TEST_P(TextsFit, EveryWindowOfTheVariant) {
  const int variant = GetParam();
  TFTesslareFirmWare& main_window = Start(variant);
  OpenDemo(variant);

  std::vector<std::string> cut;
  const auto check = [&cut](QWidget* window) {
    for (std::string& line : test_support::CutTextsOnEveryPage(window)) cut.push_back(std::move(line));
  };
  main_window.show();
  check(&main_window);
  for (QDialog* dialog : main_window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    dialog->show();
    QCoreApplication::processEvents();
    check(dialog);
    if (dialog == Fpargen && variant == 9) {
      for (int type = 0; type < Fpargen->CB_BACnet_Type->count(); ++type) {
        Fpargen->CB_BACnet_Type->setCurrentIndex(type);
        check(dialog);
      }
    }
    dialog->reject();
    QCoreApplication::processEvents();
  }
  std::string lines;
  for (const std::string& line : cut) lines += "\n  " + line;
  EXPECT_TRUE(cut.empty()) << lines;
}

INSTANTIATE_TEST_SUITE_P(Variants, TextsFit, testing::Range(0, core::kVariantCount));

}  // namespace
