// Typing over a shown value replaces it: an edit that the focus enters other
// than by a click shows its whole text selected, at a dialog's first focus and
// in each octet box that '.' reaches. A click places the cursor, and the focus
// coming back to an edit with its window keeps the cursor. With real keys and
// clicks, on the program's dialogs opened as the program opens them.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ethernet_update_dialog.h"
#include "app/ping_execute_dialog.h"
#include "core/configurations.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/bacnet_set_access_tables.h"
#include "gateway/comm_params_dialog.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "gateway/pargen_file.h"
#include "gui_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/step_button.h"
#include "platform/ui/string_grid.h"
#include "profibus/add_module_dialog.h"
#include "profibus/gsd_import.h"
#include "profibus/master_options_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editor_dialog.h"
#include "profibus/user_prm_dialog.h"
#include "support/real_keys.h"

namespace {

using platform::ui::U;
using test_support::Key;
using test_support::Type;

// Runs open and, once the dialog of that class that it opens (also from
// inside another) is the active window, inside; then closes that dialog as
// Cancel. False when it never opened.
bool Within(const char* dialog_class, const std::function<void()>& open, const std::function<void(QDialog*)>& inside) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || std::strcmp(dialog->metaObject()->className(), dialog_class) != 0) return;
    poll.stop();
    if (test_support::WaitActive(dialog)) {
      ran = true;
      inside(dialog);
    }
    dialog->reject();
  });
  poll.start();
  open();
  poll.stop();
  return ran;
}

std::string FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(none)";
  return std::string(focus->metaObject()->className()) + " " + U(focus->objectName());
}

std::vector<std::string> Texts(const std::vector<QLineEdit*>& edits) {
  std::vector<std::string> texts;
  for (const QLineEdit* edit : edits) texts.push_back(U(edit->text()));
  return texts;
}

// Shift+Tab until the focus is on edit, which Backtab selects whole.
void BackTo(QLineEdit* edit) {
  for (int step = 0; step < 40 && QApplication::focusWidget() != edit; ++step) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
  }
}

// The keys typed from the first focus, and the edits' texts after them.
struct Pass {
  const char* keys;
  std::vector<std::string> texts;
};

struct TypedOver {
  const char* dialog;  // its class
  bool (*in_variant)(int variant);
  // The user's way there from the main window.
  std::function<void(TFTesslareFirmWare&)> open;
  // The edits the keys fill; the first has the first focus.
  std::function<std::vector<QLineEdit*>()> edits;
  // Each pass after the first starts from the first edit again, reached by Shift+Tab.
  std::vector<Pass> passes;
};

bool Every(int) { return true; }

void InNetworkEditor(TFTesslareFirmWare& w, const std::function<void()>& inside) {
  Within(
      "TFPROFI_Network", [&] { w.btn_Network->click(); }, [&](QDialog*) { inside(); });
}

// The network editor's "add slave" on a modular GSD file picked in the
// project's own GSD folder, so that no second add asks to replace it.
void AddSlave() {
  const std::filesystem::path folder = profibus::GsdFolder(core::g_project_dir);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(TESSLAR_FIXTURES) / "gsd" / "modular.gsd", folder / "modular.gsd",
                             std::filesystem::copy_options::skip_existing);
  platform::ui::FileDialogRecorder files;
  files.QueueAnswer(folder / "modular.gsd");
  FPROFI_Network->LbButton1->click();
}

void InSlaveEditor(TFTesslareFirmWare& w, const std::function<void()>& inside) {
  InNetworkEditor(w, [&] { Within("TFProfi_Dev", AddSlave, [&](QDialog*) { inside(); }); });
}

std::vector<TypedOver> TypedOverRows() {
  return {
      {"TFpargen",
       Every,
       [](TFTesslareFirmWare& w) { w.btn_Prm_Gen->click(); },
       [] { return std::vector<QLineEdit*>{Fpargen->E_Pro_ID}; },
       {{"9", {"9"}}}},
      // The address of the settings, in four boxes that '.' goes through.
      {"TFBootTCP",
       [](int variant) { return core::Variant(variant).update_dialog == core::UpdateDialog::kEthernet; },
       [](TFTesslareFirmWare& w) {
         core::g_device_ip = "192.168.0.5";
         w.LbButton2->click();
       },
       [] {
         return std::vector<QLineEdit*>{FBootTCP->E_IP1, FBootTCP->E_IP2, FBootTCP->E_IP3, FBootTCP->E_IP4};
       },
       {{"10.1.2.9", {"10", "1", "2", "9"}}, {"10.0.0.5", {"10", "0", "0", "5"}}, {"10.0.0.1", {"10", "0", "0", "1"}}}},
      {"TFProfi_Dev",
       Every,
       [](TFTesslareFirmWare& w) { InNetworkEditor(w, AddSlave); },
       [] { return std::vector<QLineEdit*>{FProfi_Dev->E_ID}; },
       {{"9", {"9"}}}},
      {"TFMasterOptions",
       Every,
       [](TFTesslareFirmWare& w) { InNetworkEditor(w, [] { FPROFI_Network->LbButton5->click(); }); },
       [] { return std::vector<QLineEdit*>{FMasterOptions->E_Fact1}; },
       {{"30", {"30"}}}},
      {"TFAddModule",
       Every,
       [](TFTesslareFirmWare& w) { InSlaveEditor(w, [] { FProfi_Dev->SpeedButton5->click(); }); },
       [] { return std::vector<QLineEdit*>{FAddModule->E_Desc_Mod}; },
       {{"7", {"7"}}}},
      {"TFAddUsrPrm",
       Every,
       [](TFTesslareFirmWare& w) {
         InSlaveEditor(w, [] {
           FProfi_Dev->AdvPageControl1->setCurrentIndex(1);  // User Parameters
           FProfi_Dev->LbButton6->click();
         });
       },
       [] { return std::vector<QLineEdit*>{FAddUsrPrm->E_Num_Usr_Prm}; },
       {{"7", {"7"}}}},
      {"TFPingExecute",
       [](int variant) { return core::StepLayoutFor(variant).btn_ping.visible; },
       [](TFTesslareFirmWare& w) { w.Btn_Ping->click(); },
       [] { return std::vector<QLineEdit*>{FPingExecute->Edit1}; },
       {{"1", {"1"}}}},
      // A double click on a unit cell of the rules the network editor gives it.
      {"TFBACnet_Eng_Unit",
       [](int variant) { return variant == 7; },
       [](TFTesslareFirmWare&) {
         std::vector<profibus::TBACnet_Rule> read = {{"Analog Input", "62", "0", "0", "2", "t"}};
         std::vector<profibus::TBACnet_Rule> write;
         Within(
             "TFBACnetSetAccess", [&] { FBACnetSetAccess->EditRules(4, 4, read, write); },
             [](QDialog*) {
               QTableView* view = FBACnetSetAccess->ACG_BACnet_in_Read->View();
               const QPoint at = view->visualRect(view->model()->index(0, gateway::set_access_col::kEngUnit)).center();
               for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                 const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                 QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                 QApplication::sendEvent(view->viewport(), &event);
               }
             });
       },
       [] { return std::vector<QLineEdit*>{FBACnet_Eng_Unit->E_Selected_EU}; },
       {{"7", {"7"}}}},
  };
}

class TypingOver : public MainWindowFixture, public testing::WithParamInterface<int> {
 protected:
  // A configuration "Demo" as New makes it, with its communication parameters.
  TFTesslareFirmWare& StartWithConfiguration(int variant) {
    TFTesslareFirmWare& w = Start(variant);
    EXPECT_EQ(core::CreateConfiguration(core::g_projects_root, "Demo"), 0);
    core::g_project_name = "\\Demo";
    core::g_project_dir = core::g_projects_root / "Demo";
    w.set_files();
    gateway::SavePargen(core::g_pargen_file, gateway::PargenDefaults(variant), variant);
    w.show();
    return w;
  }
};

// Each dialog of the variant opened once; one that opens with the focus in a
// filled edit shows its text selected, and what is typed replaces it.
TEST_P(TypingOver, TheTextShownAtTheFirstFocus) {
  const int variant = GetParam();
  TFTesslareFirmWare& w = StartWithConfiguration(variant);
  const std::vector<TypedOver> rows = TypedOverRows();
  for (QDialog* dialog : w.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = dialog->metaObject()->className();
    const std::string where = name + ", variant " + std::to_string(variant);
    const auto row =
        std::ranges::find_if(rows, [&](const TypedOver& r) { return r.dialog == name && r.in_variant(variant); });
    if (row == rows.end()) {
      // Any other dialog: if its first focus is a filled edit, typing replaces its text.
      test_support::ShownActive(dialog);
      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          edit != nullptr && !edit->text().isEmpty()) {
        EXPECT_EQ(edit->selectedText(), edit->text()) << where << ": " << FocusName();
        Type("7");
        EXPECT_EQ(U(edit->text()), "7") << where << ": " << FocusName();
      }
      dialog->reject();
      QCoreApplication::processEvents();
      continue;
    }
    const bool opened = Within(
        row->dialog, [&] { row->open(w); },
        [&](QDialog*) {
          const std::vector<QLineEdit*> edits = row->edits();
          for (std::size_t pass = 0; pass < row->passes.size(); ++pass) {
            if (pass > 0) BackTo(edits[0]);
            const std::string at = where + ", keys " + row->passes[pass].keys;
            ASSERT_EQ(QApplication::focusWidget(), edits[0]) << at << ": the focus is on " << FocusName();
            EXPECT_FALSE(edits[0]->text().isEmpty()) << at;
            EXPECT_EQ(edits[0]->selectedText(), edits[0]->text()) << at << ": shown selected";
            Type(row->passes[pass].keys);
            EXPECT_EQ(Texts(edits), row->passes[pass].texts) << at;
          }
        });
    EXPECT_TRUE(opened) << where << " did not open";
  }
}

// Set Communication: from the first octet box of the variant, each box that
// '.' reaches shows its text selected and takes the octet typed over it:
// over the defaults, over longer texts and over texts as long.
TEST_P(TypingOver, EveryOctetBoxThatADotReaches) {
  const int variant = GetParam();
  TFTesslareFirmWare& w = StartWithConfiguration(variant);
  const std::vector<std::vector<std::string>> kPasses = {
      {"10", "1", "2", "9"}, {"10", "0", "0", "5"}, {"10", "0", "0", "1"}};
  const bool opened = Within(
      "TFpargen", [&] { w.btn_Prm_Gen->click(); },
      [&](QDialog*) {
        const auto on_first_box = [] {
          const QWidget* focus = QApplication::focusWidget();
          return qobject_cast<const QLineEdit*>(focus) != nullptr &&
                 focus->objectName().endsWith(QStringLiteral("IP1"));
        };
        for (int step = 0; step < 60 && !on_first_box(); ++step) Key(Qt::Key_Tab);
        if (!on_first_box()) {
          EXPECT_EQ(variant, 10) << "variant " << variant << ": Tab reaches no octet box";
          return;
        }
        auto* first = static_cast<QLineEdit*>(QApplication::focusWidget());
        for (const std::vector<std::string>& octets : kPasses) {
          BackTo(first);
          std::vector<QLineEdit*> boxes;
          std::vector<std::string> typed;
          for (std::size_t i = 0; i < 16; ++i) {
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr) << FocusName();
            const std::string where =
                "variant " + std::to_string(variant) + ", " + U(box->objectName()) + " <- " + octets[i % 4];
            EXPECT_EQ(box->selectedText(), box->text()) << where << ": shown selected";
            Type(octets[i % 4]);
            boxes.push_back(box);
            typed.push_back(octets[i % 4]);
            Type(".");
            if (QApplication::focusWidget() == box) break;  // the chain's last box keeps the focus
          }
          EXPECT_GE(boxes.size(), 8u) << "variant " << variant;
          EXPECT_EQ(Texts(boxes), typed) << "variant " << variant;
        }
      });
  EXPECT_TRUE(opened) << "variant " << variant;
}

INSTANTIATE_TEST_SUITE_P(Variants, TypingOver, testing::Range(0, core::kVariantCount));

// A window of an edit holding "172.16.0.20", one holding "10" and a button.
struct EditWindow {
  explicit EditWindow(QWidget* window_) : window(window_) {
    auto* layout = new QVBoxLayout(window);
    edit = new QLineEdit(QStringLiteral("172.16.0.20"), window);
    second = new QLineEdit(QStringLiteral("10"), window);
    button = new QPushButton(QStringLiteral("OK"), window);
    layout->addWidget(edit);
    layout->addWidget(second);
    layout->addWidget(button);
  }
  // A click into the edit where it puts the cursor at position k.
  void ClickBefore(int k) const {
    QPoint at;
    for (int x = 0; x < edit->width() && at.isNull(); ++x) {
      if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == k) at = QPoint(x, edit->height() / 2);
    }
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }
  QWidget* window;
  QLineEdit* edit;
  QLineEdit* second;
  QPushButton* button;
};

// Shows an error box over parent and closes it with Return, as the user does.
void ErrorBoxAnswered(QWidget* parent) {
  QTimer::singleShot(0, parent, [] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (test_support::WaitActive(box)) {
      Key(Qt::Key_Return);
    } else {
      box->reject();  // what follows fails
    }
  });
  platform::ui::ErrorBox(parent, "Error!! PROFIBUS Device ID must be between 1 and 125. ");
}

// Back to window, as the window manager gives it back.
bool Reactivated(QWidget* window) {
  window->activateWindow();
  return test_support::WaitActive(window);
}

// The focus reaches the edit by a click, and the cursor is where it landed:
// nothing is selected, and typing goes in there.
TEST(EditEntry, AClickPlacesTheCursorWhereItLands) {
  QDialog dialog;
  const EditWindow w(&dialog);
  w.button->setFocus();
  ASSERT_TRUE(test_support::ShownActive(&dialog));
  w.ClickBefore(4);
  ASSERT_EQ(QApplication::focusWidget(), w.edit);
  EXPECT_FALSE(w.edit->hasSelectedText());
  EXPECT_EQ(w.edit->cursorPosition(), 4);
  Type("9");
  EXPECT_EQ(U(w.edit->text()), "172.916.0.20");
}

// Away to a message box, a popup menu or another window and back: the edit
// has the focus again with the cursor where the click left it.
TEST(EditEntry, TheFocusComingBackKeepsTheCursor) {
  const std::vector<std::pair<const char*, std::function<bool(QDialog&)>>> kAways = {
      {"message box",
       [](QDialog& dialog) {
         ErrorBoxAnswered(&dialog);
         return Reactivated(&dialog);
       }},
      {"popup menu",
       [](QDialog& dialog) {
         QMenu menu(&dialog);
         menu.addAction(QStringLiteral("Copy"));
         QTimer::singleShot(0, &menu, [&menu] {
           const QDeadlineTimer deadline(30000);
           while (QApplication::activePopupWidget() != &menu && !deadline.hasExpired()) {
             QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
           }
           // The keyboard goes to the open popup.
           QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
           QApplication::sendEvent(&menu, &escape);
         });
         menu.exec(dialog.mapToGlobal(QPoint(10, 10)));
         QCoreApplication::processEvents();
         // Offscreen, the popup was made the active window.
         return QApplication::activeWindow() == &dialog || Reactivated(&dialog);
       }},
      {"another window",
       [](QDialog& dialog) {
         QWidget other;
         if (!test_support::ShownActive(&other)) return false;
         return Reactivated(&dialog);
       }},
  };
  for (const auto& [away, go_and_come_back] : kAways) {
    QDialog dialog;
    const EditWindow w(&dialog);
    ASSERT_TRUE(test_support::ShownActive(&dialog)) << away;
    w.ClickBefore(4);
    ASSERT_TRUE(go_and_come_back(dialog)) << away;
    ASSERT_EQ(QApplication::focusWidget(), w.edit) << away << ": " << FocusName();
    EXPECT_FALSE(w.edit->hasSelectedText()) << away;
    EXPECT_EQ(w.edit->cursorPosition(), 4) << away;
    Type("9");
    EXPECT_EQ(U(w.edit->text()), "172.916.0.20") << away;
  }
}

// The focus moved by code while a message box was up, the window comes back
// to the other edit, entered: then the focus moved back by code enters the
// first again.
TEST(EditEntry, AnEditTheCodeGivesTheFocusIsEntered) {
  QDialog dialog;
  const EditWindow w(&dialog);
  ASSERT_TRUE(test_support::ShownActive(&dialog));
  w.ClickBefore(4);
  ErrorBoxAnswered(&dialog);
  w.second->setFocus();
  ASSERT_TRUE(Reactivated(&dialog));
  ASSERT_EQ(QApplication::focusWidget(), w.second) << FocusName();
  EXPECT_EQ(w.second->selectedText(), w.second->text());
  w.edit->setFocus();
  EXPECT_EQ(w.edit->selectedText(), w.edit->text());
  Type("9");
  EXPECT_EQ(U(w.edit->text()), "9");
}

// A window closed while a message box had the focus, then shown again, is
// entered anew: its edit shows its text selected.
TEST(EditEntry, AWindowShownAgainIsEnteredAgain) {
  for (const bool dialog_window : {true, false}) {
    const char* kind = dialog_window ? "dialog" : "window";
    std::unique_ptr<QWidget> window = dialog_window ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    const EditWindow w(window.get());
    ASSERT_TRUE(test_support::ShownActive(window.get())) << kind;
    ASSERT_EQ(QApplication::focusWidget(), w.edit) << kind << ": " << FocusName();
    EXPECT_EQ(w.edit->selectedText(), w.edit->text()) << kind << ": at its first focus";
    w.ClickBefore(4);
    ErrorBoxAnswered(window.get());
    window->hide();
    ASSERT_TRUE(test_support::ShownActive(window.get())) << kind;
    ASSERT_EQ(QApplication::focusWidget(), w.edit) << kind << ": " << FocusName();
    EXPECT_EQ(w.edit->selectedText(), w.edit->text()) << kind << ": shown again";
    Type("9");
    EXPECT_EQ(U(w.edit->text()), "9") << kind;
  }
}

}  // namespace
