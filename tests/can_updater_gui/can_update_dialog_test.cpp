/*
 * Drives the CAN update dialog through its fixture. Open sets the product variant and code,
 * installs a port lister that counts its calls and returns ports_, and replaces start_program with
 * a recorder, so no process is started. Each recorded Start also captures whether the Update
 * button was enabled at that moment, which lets a test check the button is off while the updater
 * is being launched. Tests click through page one and page two, then compare the recorded program
 * path and arguments with paths under the fixture's app folder. The other cases cover the
 * missing-port error, variants that start nothing, and what survives a hide and show.
 */
#include "app/can_update_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <optional>

#include "app/update_fixture.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::U;

// One recorded launch: program, arguments, and the Update button's enabled state as read inside
// the callback.
struct Start {
  fs::path program;
  std::vector<std::string> args;
  bool button_enabled;
};

class CanUpdate : public UpdateFixture {
 protected:
  // Open must run before anything touches dialog. It re-emplaces the optional, so a second call in
  // one test destroys the previous dialog and invalidates the reference it returned.
  TFBootCAN& Open(int variant, std::vector<std::string> ports = {"/dev/ttyUSB0", "/dev/ttyACM1"}) {
    core::g_product_variant = variant;
    core::g_product_code = std::string(core::Variant(variant).product_code);
    ports_ = std::move(ports);
    dialog.emplace();
    // The lambda reads ports_ at each call, so a test can change ports_ and then refresh; listings
    // counts how often the dialog asked.
    dialog->EnumPorts = [this] {
      ++listings;
      return ports_;
    };
    // Btn_Update's state is sampled during the launch call, not after it returns.
    dialog->start_program = [this](const fs::path& program, const std::vector<std::string>& args) {
      starts.push_back({program, args, dialog->Btn_Update->isEnabled()});
    };
    dialog->show();
    return *dialog;
  }

  // Checking both the shown and the hidden widgets catches a dialog that displays both pages at
  // once.
  bool OnPageOne() const {
    return dialog->P_Page1->isVisible() && dialog->Btn_Next->isVisible() && dialog->Btn_Cancel->isVisible() &&
           !dialog->P_Page2->isVisible() && !dialog->Btn_Update->isVisible();
  }

  std::vector<std::string> ports_;
  int listings = 0;
  std::vector<Start> starts;
  // Held in an optional so Open can build the dialog only after the variant globals are set.
  std::optional<TFBootCAN> dialog;
};

TEST_F(CanUpdate, OpensOnPageOneWithThePortsAndTheRates) {
  TFBootCAN& d = Open(10);
  EXPECT_TRUE(OnPageOne());
  EXPECT_EQ(d.size(), QSize(350, 233));
  EXPECT_EQ(U(d.windowTitle()), "Update Device by CAN Bus");
  EXPECT_EQ(U(d.P_Title->L_SW_Code->text()), core::g_product_code);
  EXPECT_EQ(U(d.P_Title->L_SW_Desc->text()), "Update Device Using the CAN Bus");
  EXPECT_EQ(U(d.L_Baud->text()), "Select the BaudRate of CAN ");
  EXPECT_EQ(U(d.Btn_COM_List->toolTip()), "Update COM Ports List");
  ASSERT_EQ(d.CB_Com->count(), 2);
  EXPECT_EQ(U(d.CB_Com->currentText()), "/dev/ttyUSB0");
  // Twelve entries: the "Search Baudrate" prompt at index 0, then eleven rates, the last being
  // 1000000.
  ASSERT_EQ(d.CB_CAN_Search->count(), 12);
  EXPECT_EQ(d.CB_CAN_Search->currentIndex(), 0);
  EXPECT_EQ(U(d.CB_CAN_Search->itemText(0)), "Search Baudrate");
  EXPECT_EQ(U(d.CB_CAN_Search->itemText(11)), "1000000");
  for (QCheckBox* box : {d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf}) EXPECT_TRUE(box->isChecked());

  // Changing ports_ and clicking refresh shows the list is re-read and its first new entry
  // selected.
  ports_ = {"/dev/ttyS3"};
  d.Btn_COM_List->click();
  EXPECT_EQ(U(d.CB_Com->currentText()), "/dev/ttyS3");
}

TEST_F(CanUpdate, NextWithoutAPortShowsTheErrorAndStays) {
  // An empty port list leaves the combo at index -1, the state Next refuses.
  TFBootCAN& d = Open(10, {});
  EXPECT_EQ(d.CB_Com->currentIndex(), -1);
  d.Btn_Next->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, platform::ui::BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text, "Error! Select the COM port to use for the Update");
  EXPECT_TRUE(OnPageOne());
}

// One row of the argument table: a trace name, an edit applied on page two before Update, the
// folder under PROJECTS used as project dir, and the five arguments expected after the port.
struct ArgsCase {
  const char* name;
  void (*edit)(TFBootCAN&);
  const char* project;  // configuration folder below PROJECTS
  std::vector<std::string> words;  // arguments 2 to 6
};

// The first word is the rate combo's index, so index 11 gives "11"; each unticked box turns its
// word into NO. The last row shows that blanks, quotes, a backslash and an accent reach the
// argument unescaped.
const ArgsCase kArgsCases[] = {
    {"Defaults", [](TFBootCAN&) {}, "Demo", {"0", "FW", "FR", "PW", "PR"}},
    {"FirmwareUnticked", [](TFBootCAN& d) { d.CB_Firmware->setChecked(false); }, "Demo", {"0", "NO", "FR", "PW", "PR"}},
    {"NoReadBacks",
     [](TFBootCAN& d) {
       d.CB_Read_Firm->setChecked(false);
       d.CB_Read_Conf->setChecked(false);
     },
     "Demo", {"0", "FW", "NO", "PW", "NO"}},
    {"FastestRate", [](TFBootCAN& d) { d.CB_CAN_Search->setCurrentIndex(11); }, "Demo", {"11", "FW", "FR", "PW", "PR"}},
    {"PathWithBlanksQuotesAndAccents", [](TFBootCAN&) {}, "My \"Demo\" \\ é", {"0", "FW", "FR", "PW", "PR"}},
};

TEST_F(CanUpdate, UpdateStartsTheUpdaterWithItsEightArguments) {
  for (const ArgsCase& c : kArgsCases) {
    SCOPED_TRACE(c.name);
    starts.clear();
    // Set before Open so the last argument is built from this folder.
    core::g_project_dir = app.path() / "PROJECTS" / c.project;
    TFBootCAN& d = Open(10);
    d.Btn_Next->click();
    ASSERT_TRUE(d.P_Page2->isVisible());
    c.edit(d);
    d.Btn_Update->click();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, app.path() / "CAN_48102_Update");
    std::vector<std::string> expected = {"/dev/ttyUSB0"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back((app.path() / "MASTER" / "Sim48102.sim").string());
    // The project argument uses forward slashes and ends with a slash; it is not the project dir
    // itself.
    expected.push_back(app.path().string() + "/PROJECTS/" + c.project + "/bin/");
    EXPECT_EQ(starts[0].args, expected);
    EXPECT_FALSE(starts[0].button_enabled);  // clicks queued meanwhile start no second updater
    // Once the launch call has returned, the button is enabled again.
    EXPECT_TRUE(d.Btn_Update->isEnabled());
    EXPECT_TRUE(d.P_Page2->isVisible());  // stays on page 2
    d.Btn_Update->click();                // a deliberate second press starts another
    EXPECT_EQ(starts.size(), 2u);
    // Hidden before the next case's Open replaces the dialog.
    d.hide();
  }
}

TEST_F(CanUpdate, OtherVariantsStartNothing) {
  // Variant 2 goes through the same clicks yet records no launch and shows no message box.
  TFBootCAN& d = Open(2);
  d.Btn_Next->click();
  d.Btn_Update->click();
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CanUpdate, ReopeningShowsPageOneAndKeepsRateAndOptions) {
  TFBootCAN& d = Open(10);
  d.Btn_Next->click();
  d.CB_Conf->setChecked(false);
  d.CB_CAN_Search->setCurrentIndex(5);
  d.hide();
  ports_ = {"/dev/ttyUSB7"};
  d.show();
  EXPECT_TRUE(OnPageOne());
  // Two listings, one per show, so each reopening re-reads the ports.
  EXPECT_EQ(listings, 2);
  EXPECT_EQ(U(d.CB_Com->currentText()), "/dev/ttyUSB7");
  EXPECT_EQ(d.CB_CAN_Search->currentIndex(), 5);
  EXPECT_FALSE(d.CB_Conf->isChecked());
  // Only the unticked box changed; the other options keep their ticked defaults.
  EXPECT_TRUE(d.CB_Read_Conf->isChecked());
}

}  // namespace
