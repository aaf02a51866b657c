/*
 * Checks the PROFIBUS master options dialog, which takes two watchdog factors and shows the time
 * they give in a label. Each test starts from a freshly shown dialog with the default texts. The
 * helper Ok types both factors, reads the label before pressing OK, and reports whether OK both
 * accepted and hid the dialog, so a refused pair is one that leaves the dialog open. Recorded
 * message boxes show that refusals stay silent.
 */
#include "profibus/master_options_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/language.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

namespace {

using platform::ui::U;

class MasterOptions : public testing::Test {
 protected:
  void SetUp() override {
    core::LoadDefaultTexts();
    dialog = std::make_unique<TFMasterOptions>();
    dialog->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    dialog.reset();
    core::LoadDefaultTexts();
  }
  // OK with these factors: whether the dialog closed, and what the label shows.
  std::pair<bool, std::string> Ok(const char* f1, const char* f2) {
    dialog->show();
    // Clears any Accepted left by an earlier call (0 is QDialog::Rejected), so the result reflects
    // this click only.
    dialog->setResult(0);
    dialog->E_Fact1->setText(QString::fromUtf8(f1));
    dialog->E_Fact2->setText(QString::fromUtf8(f2));
    const std::string label = U(dialog->Label12->text());
    dialog->P_Button->Btn_OK->click();
    return {dialog->result() == QDialog::Accepted && !dialog->isVisible(), label};
  }

  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFMasterOptions> dialog;
};

TEST_F(MasterOptions, StartsWithTheDefaultFactors) {
  EXPECT_EQ(U(dialog->E_Fact1->text()), "0x1E");
  EXPECT_EQ(U(dialog->E_Fact2->text()), "0x0A");
  EXPECT_EQ(U(dialog->Label12->text()), "3000 msec");
  EXPECT_EQ(U(dialog->windowTitle()), "PROFIBUS Master Options");
  EXPECT_EQ(U(dialog->Label10->text()), "=  WatchDog Time");
  EXPECT_EQ(U(dialog->Label7->text()), "10");
  EXPECT_EQ(dialog->size(), QSize(336, 189));
}

TEST_F(MasterOptions, InvalidPairsBlockOkSilently) {
  struct Row {
    const char* f1;
    const char* f2;
    const char* label;
    bool closes;
  };
  // The label is ten times the product of the factors in msec: 0x1E and 0x0A give 30 x 10 x 10 =
  // 3000, and 255 and 255 give 650250. Zero, 256, non-numbers, empty text, a trailing space and
  // the pair 1 and 1 show "Invalid" and keep the dialog open.
  const Row rows[] = {
      {"0x1E", "0x0A", "3000 msec", true}, {"1", "1", "Invalid", false},      {"1", "2", "20 msec", true},
      {"255", "255", "650250 msec", true}, {"256", "1", "Invalid", false},    {"1", "256", "Invalid", false},
      {"30", "0x1E", "9000 msec", true},   {"abc", "1", "Invalid", false},    {"", "1", "Invalid", false},
      {"0", "5", "Invalid", false},        {"30 ", "1", "Invalid", false},
  };
  for (const Row& row : rows) {
    const auto [closed, label] = Ok(row.f1, row.f2);
    EXPECT_EQ(label, row.label) << row.f1 << " x " << row.f2;
    EXPECT_EQ(closed, row.closes) << row.f1 << " x " << row.f2;
  }
  EXPECT_TRUE(messages.boxes().empty());
  // The texts stay as typed.
  Ok("30", "0x1E");
  EXPECT_EQ(U(dialog->E_Fact2->text()), "0x1E");
}

TEST_F(MasterOptions, CancelAlwaysCloses) {
  dialog->E_Fact1->setText(QStringLiteral("0"));
  dialog->P_Button->Btn_Cancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MasterOptions, WorksInAnotherLanguage) {
  // These slots of the shared table hold the unit suffix, the invalid text and Label3's text, and
  // Set_Lang applies them to the open dialog.
  core::g_lang_texts[201] = " ms";
  core::g_lang_texts[202] = "Ungueltig";
  core::g_lang_texts[198] = "*";
  dialog->Set_Lang();
  EXPECT_EQ(U(dialog->Label3->text()), "*");
  EXPECT_EQ(U(dialog->Label12->text()), "3000 ms");
  EXPECT_EQ(Ok("1", "1"), (std::pair<bool, std::string>{false, "Ungueltig"}));
  EXPECT_EQ(Ok("1", "2"), (std::pair<bool, std::string>{true, "20 ms"}));
  // A result that reads like the old "Invalid" text is still a result.
  core::g_lang_texts[202] = "20 ms";
  dialog->Set_Lang();
  // OK still closes, so validity comes from the factors and not from comparing the label with the
  // invalid text.
  EXPECT_EQ(Ok("1", "2").first, true);
}

}  // namespace
