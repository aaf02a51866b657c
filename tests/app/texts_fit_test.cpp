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
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include <gmock/gmock.h>

#include "app/new_configuration_dialog.h"
#include "app/options_dialog.h"
#include "core/language.h"
#include "gateway/comm_params_dialog.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "gateway/eng_units.h"
#include "gui_fixture.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/form_font.h"
#include "support/text_fit.h"

namespace {

// TextsFit takes the product variant index as its parameter. The instantiation at the end runs it
// once for each variant from 0 up to, but not including, core::kVariantCount.
class TextsFit : public MainWindowFixture, public testing::WithParamInterface<int> {};
class LongNames : public MainWindowFixture {};

// Every kind below shows this one caption. The test expects a 300-pixel control to show it whole
// and a 100-pixel one to cut it.
constexpr const char* kText = "Network Start at Start-up";

// Each kind of control the check knows, made `width` wide with kText.
struct ControlKind {
  const char* name;
  // make creates the control as a child of window, so the window deletes it. width is the room the
  // kind gives its text.
  std::function<void(QWidget* window, int width)> make;
};

// Each entry puts exactly one control holding kText into the window. That is why the test below
// expects at most one report per window.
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
       // kText is the second item while "1" is the current one. The report expected at width 100
       // therefore comes from a list item that is not shown.
       combo->addItems({"1", kText});
       combo->setGeometry(0, 0, width, 24);
     }},
    {"table header",
     [](QWidget* w, int width) {
       auto* table = new QTableWidget(1, 2, w);
       table->setHorizontalHeaderLabels({"N", kText});
       // The table itself keeps 500 pixels. Only column 1 changes width, so any cut lies in that
       // column's header section.
       table->setGeometry(0, 0, 500, 100);
       table->setColumnWidth(1, width);
     }},
    {"hidden page",
     [](QWidget* w, int width) {
       // The label's room is the page's child geometry. The test still expects one report at width
       // 100, so a text inside a hidden page counts as well.
       auto* page = new QWidget(w);
       page->setGeometry(0, 0, 400, 100);
       (new QLabel(kText, page))->setGeometry(0, 0, width, 20);
       page->hide();  // a later step shows it
     }},
};

// Each kind gets a fresh window at each width, so controls from earlier runs never reach the
// check. At 300 nothing may be reported; at 100 exactly one line, naming kText.
TEST(CutTexts, ReportsEachKindOfControlWhoseTextEndsInsideIt) {
  for (const ControlKind& kind : kKinds) {
    for (const int width : {300, 100}) {
      QWidget window;
      window.resize(520, 200);
      kind.make(&window, width);
      window.show();
      // The show and layout events run before the check measures anything.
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
  // Widens the button one pixel at a time from 41 until the check is quiet. The 500 bound ends the
  // loop if the caption never fits.
  do {
    button->setGeometry(0, 0, ++width, 26);
  } while (!test_support::CutTexts(&window).empty() && width < 500);
  ASSERT_LT(width, 500);  // the narrowest button that shows the caption
  // At the narrowest width the check accepts, FitCaptionFont must keep the font's pixel size. Both
  // ways of measuring agree there.
  const int pixels = QFontInfo(button->font()).pixelSize();
  platform::ui::FitCaptionFont(button);
  EXPECT_EQ(QFontInfo(button->font()).pixelSize(), pixels);

  // A menu adds an indicator inside the same width, so the same caption now counts as cut.
  // FitCaptionFont must shrink the font until the check is quiet again.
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
  // Collects the lines of every page of a window into cut. All failures of all dialogs are then
  // reported at once rather than stopping at the first.
  const auto check = [&cut](QWidget* window) {
    for (std::string& line : test_support::CutTextsOnEveryPage(window)) cut.push_back(std::move(line));
  };
  main_window.show();
  check(&main_window);
  // Only the main window's direct child dialogs are visited. Each is shown, so its show handler
  // sets its texts, then checked, then rejected before the next.
  for (QDialog* dialog : main_window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    dialog->show();
    QCoreApplication::processEvents();
    check(dialog);
    // For variant 9 only, Fpargen is checked again with each entry of CB_BACnet_Type selected in
    // turn.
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
  // Joins the collected lines so the failure message shows one indented cut text per line.
  for (const std::string& line : cut) lines += "\n  " + line;
  EXPECT_TRUE(cut.empty()) << lines;
}

// The labels of names of any length keep to their room, in a language of
// longer texts: the configuration's name, the languages' names and the
// engineering unit's name. Their text stays whole.
TEST_F(LongNames, KeepToTheirRoom) {
  const std::string configuration =
      "Plant 7 line 3 north hall packaging and palletising gateway of the second shift extension";
  const std::string language = "Portugues do Brasil com termos tecnicos ";
  // Writes six language files numbered 1 to 6, each setting only STR11. This gives the six labels
  // L_L[0] to L_L[5] a long name each.
  for (int k = 1; k <= 6; ++k) app.Write("LANGUAGE/" + language + std::to_string(k) + ".lng", "STR11 = x\r\n");
  TFTesslareFirmWare& main_window = Start(7);
  const int unit_text = gateway::EngUnitText(62).value_or(0);
  // Replaces text 10 and the unit's text with longer German ones after the start. The labels must
  // then hold texts longer than the English ones.
  core::ApplyLanguageLines({"STR10 = Konfiguration des Umsetzers, die gerade geoeffnet ist : ",
                            "STR" + std::to_string(unit_text) +
                                " = Kilowattstunden je Quadratmeter Nutzflaeche und Jahr, am Zaehler gemessen"});
  main_window.show();
  const auto expect_in_room = [](QLabel* label, const std::string& text) {
    EXPECT_EQ(platform::ui::U(label->text()), text);
    EXPECT_THAT(test_support::RoomFaults(label), testing::IsEmpty());
  };

  // A zero timer fires only when events are next processed. By then NewaClick has opened
  // Fsaveproj, so the name is typed and OK pressed inside that dialog.
  QTimer::singleShot(0, Fsaveproj, [&] {
    Fsaveproj->E_New_Proj->setText(platform::ui::Q(configuration));
    Fsaveproj->BitBtn1Click();
  });
  main_window.NewaClick();
  QCoreApplication::processEvents();
  expect_in_room(main_window.L_Name_Conf, core::LangText(10));
  expect_in_room(main_window.L_Name_Conf_L2, configuration);
  // The name is wider than its label, yet RoomFaults must stay empty and the text whole. The label
  // keeps its size and the text runs past its edge.
  EXPECT_GT(main_window.L_Name_Conf_L2->fontMetrics().horizontalAdvance(main_window.L_Name_Conf_L2->text()),
            main_window.L_Name_Conf_L2->width())
      << "longer than the box: the tooltip shows it";

  FSetting->show();
  FSetting->Btn_Language->click();
  QCoreApplication::processEvents();
  // k runs from 0 to 5, while the file names were numbered from 1 to 6.
  for (std::size_t k = 0; k < 6; ++k) expect_in_room(FSetting->L_L[k], language + std::to_string(k + 1));
  FSetting->reject();

  // ran is true only if the timer fired while FBACnet_Eng_Unit was visible. That proves the label
  // was checked on the open dialog inside PickEngUnit.
  bool ran = false;
  QTimer::singleShot(0, FBACnet_Eng_Unit, [&] {
    ran = FBACnet_Eng_Unit->isVisible();
    expect_in_room(FBACnet_Eng_Unit->Label5, "-> " + core::LangText(unit_text));
    FBACnet_Eng_Unit->reject();
  });
  FBACnet_Eng_Unit->PickEngUnit("62");
  EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Variants, TextsFit, testing::Range(0, core::kVariantCount));

}  // namespace
