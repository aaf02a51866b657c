/*
 * Checks the main window of each variant: its layout and captions, and what each step button gives
 * with and without an open configuration. Also covers how the update dialogs launch their updater,
 * the settings written on close, the links that are opened, the update timer and the about box.
 * Every test first calls Start, which resets the program state and builds the window with its
 * forms. The fixture's MessageRecorder collects the boxes, and ModalOpenedBy names and cancels any
 * modal dialog a click opens.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <stdlib.h>

#include <algorithm>

#include "app/about_box.h"
#include "core/configurations.h"
#include "app/options_dialog.h"
#include "core/settings.h"
#include "app/can_update_dialog.h"
#include "app/ethernet_update_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/pargen_file.h"
#include "gui_fixture.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/link_label.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/step_button.h"
#include "platform/ui/string_grid.h"

namespace {

using platform::ui::BoxKind;
using platform::ui::U;

class MainWindow : public MainWindowFixture {};

TEST_F(MainWindow, DeliveredVariantLayout) {
  TFTesslareFirmWare& w = Start(10);
  EXPECT_EQ(w.size(), QSize(694, 446));
  EXPECT_EQ(U(w.windowTitle()), "Korvex - Configurator KS48102 -  PROFIBUS Master /  DeviceNet Slave");
  EXPECT_EQ(U(w.L_SW_Code->text()), "KS48102");
  EXPECT_EQ(U(w.L_SW_Desc->text()), "PROFIBUS Master /  DeviceNet Slave - Converter");
  EXPECT_TRUE(w.Btn_Ping->isHidden());
  EXPECT_FALSE(w.btn_Def_Offset->isHidden());
  EXPECT_EQ(w.btn_Def_Offset->pos(), QPoint(80, 244));
  EXPECT_EQ(U(w.btn_Def_Offset->text()), "Define Offset");
  EXPECT_EQ(w.LbButton2->pos(), QPoint(80, 288));
  EXPECT_EQ(U(w.Label6->text()), "Step 5");
  EXPECT_EQ(w.Label6->pos(), QPoint(16, 304));
  // The casts give the initializer list one element type, since the members have different widget
  // classes.
  for (QWidget* hidden : {static_cast<QWidget*>(w.Btn_PROFINET_XML), static_cast<QWidget*>(w.Btn_BACnet_Object_Map),
                          static_cast<QWidget*>(w.Btn_Set_BACnet_Access), static_cast<QWidget*>(w.Btn_BACnet_Access),
                          static_cast<QWidget*>(w.Label8), static_cast<QWidget*>(w.LL_Update)}) {
    EXPECT_TRUE(hidden->isHidden()) << hidden->metaObject()->className();
  }
  // The window is 446 pixels tall, so Shape1 sits at y = 345, 101 pixels above the bottom.
  EXPECT_EQ(w.Shape1->y(), 446 - 101);
  EXPECT_EQ(w.Label1->y(), 304);
  EXPECT_EQ(U(w.New->text()), "New Configuration");
  EXPECT_EQ(U(w.Btn_Opz->toolTip()), "Options");
  // The captions fit their buttons in the fonts this machine has.
  for (const auto* step : {w.New, w.open, w.btn_Prm_Gen, w.btn_Network, w.LbButton2, w.btn_Def_Offset}) {
    // Each caption, plus 14 pixels of margin, must fit in StepButton::kWidth.
    EXPECT_LE(step->fontMetrics().horizontalAdvance(step->text()), platform::ui::StepButton::kWidth - 14)
        << U(step->text());
  }
  // The update link is prepared, hidden, and escapes the language text.
  EXPECT_EQ(w.LL_Update->caption(),
            "<a href=\"https://example.invalid/Home/download/download.asp#KD48102\">"
            "New Version Available. Click Here for more Details</a>");
  // With no settings file enabling the update check, the timer stays stopped.
  EXPECT_FALSE(w.Timer_Update->isActive());
}

TEST_F(MainWindow, Variant7ShowsThreeStepsAfterTheNetwork) {
  TFTesslareFirmWare& w = Start(7);
  // The extra step row makes the window 44 pixels taller than 446. The steps keep their 44-pixel
  // pitch, at 244, 288 and 332.
  EXPECT_EQ(w.height(), 490);
  EXPECT_FALSE(w.Btn_Ping->isHidden());
  EXPECT_FALSE(w.Label8->isHidden());
  EXPECT_EQ(w.Btn_BACnet_Access->pos(), QPoint(80, 244));
  EXPECT_EQ(w.Btn_BACnet_Object_Map->pos(), QPoint(80, 288));
  EXPECT_EQ(w.LbButton2->pos(), QPoint(80, 332));
  EXPECT_EQ(U(w.Btn_BACnet_Access->text()), "BACnet Access");
}

// What each button of the main window does in each variant: the modal
// window it opens (its class), a file chooser ("save dialog" and its filter),
// or the message it shows ("box: " and the text).
struct StepCase {
  const char* name;
  QPushButton* (*button)(TFTesslareFirmWare&);
  bool needs_configuration;  // refuses with "Project not valid" without one
  // These are the variants in which the button is visible. The test expects it hidden in every
  // other variant.
  std::vector<int> shown_in;
  const char* opens;                                // wherever it is shown, or
  std::string (*opens_in)(int variant) = nullptr;  // by variant

  // opens_in takes over when it is set. For UpdateDevice, variant 10 gives "TFBootCAN" and every
  // other variant gives "TFBootTCP".
  std::string Opens(int variant) const { return opens_in != nullptr ? opens_in(variant) : opens; }
};

// Variants 0 to 10. The parameterised suite also runs once for each of them.
const std::vector<int> kEveryVariant = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

const StepCase kStepCases[] = {
    {"NewConfiguration", [](TFTesslareFirmWare& w) -> QPushButton* { return w.New; }, false, kEveryVariant,
     "TFsaveproj"},
    {"OpenConfiguration", [](TFTesslareFirmWare& w) -> QPushButton* { return w.open; }, false, kEveryVariant,
     "TFOpenConf"},
    {"SetCommunication", [](TFTesslareFirmWare& w) -> QPushButton* { return w.btn_Prm_Gen; }, true, kEveryVariant,
     "TFpargen"},
    {"PingDevice", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_Ping; }, true,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "TFPingExecute"},
    {"ProfibusNetwork", [](TFTesslareFirmWare& w) -> QPushButton* { return w.btn_Network; }, true, kEveryVariant,
     "TFPROFI_Network"},
    {"ProfinetXml", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_PROFINET_XML; }, true, {6},
     "TFProfinetFileName"},
    {"DefineOffset", [](TFTesslareFirmWare& w) -> QPushButton* { return w.btn_Def_Offset; }, true, {4, 5, 10},
     "TFDefOffset"},
    {"BacnetObjectMap", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_BACnet_Object_Map; }, true, {7},
     "save dialog CSV (MS-DOS) (*.csv)"},
    {"SetBacnetAccess", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_Set_BACnet_Access; }, true, {9},
     "TFBACnetAccess"},
    {"BacnetAccess", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_BACnet_Access; }, true, {7},
     "TFBACnetSetAccess"},
    // Not guarded: without a configuration it opens the update dialog for a
    // firmware-only update. Variant 9 has the Ethernet dialog too.
    {"UpdateDevice", [](TFTesslareFirmWare& w) -> QPushButton* { return w.LbButton2; }, false, kEveryVariant,
     nullptr, [](int variant) -> std::string { return variant == 10 ? "TFBootCAN" : "TFBootTCP"; }},
    {"Information", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_Info; }, false, kEveryVariant,
     "TFAbout"},
    {"Options", [](TFTesslareFirmWare& w) -> QPushButton* { return w.Btn_Opz; }, false, kEveryVariant,
     nullptr, [](int variant) -> std::string {
       return variant == 1 || variant == 4 ? "box: This Option is not yet availabe" : "TFSetting";
     }},
};

// Start-up makes every window but none of their tables: a grid makes its
// table when its window first shows it.
TEST_F(MainWindow, WindowsMadeAtStartHoldNoTableUntilShown) {
  // Each pass calls Start, which resets the program state and replaces the previous window.
  for (const int variant : kEveryVariant) {
    TFTesslareFirmWare& w = Start(variant);
    w.show();
    QCoreApplication::processEvents();
    const QList<platform::ui::StringGrid*> grids = w.findChildren<platform::ui::StringGrid*>();
    // The lower bound of 20 keeps the check from passing when findChildren finds no grids at all.
    ASSERT_GE(grids.size(), 20) << variant;
    for (const platform::ui::StringGrid* grid : grids) {
      EXPECT_FALSE(grid->HasView()) << variant << " " << U(grid->objectName());
    }
    w.hide();
  }
}

class StepButtons : public MainWindowFixture, public testing::WithParamInterface<int> {
 protected:
  // Joins, in order, the class name of any modal dialog, each file chooser's filter and each box's
  // text. For example, a refused step gives just "box: Project not valid". The recorder is cleared
  // first so earlier boxes cannot leak in.
  std::string Outcome(QPushButton* button) {
    messages.Clear();
    // The recorder only notes file choosers asked for while it exists, that is, during this click.
    platform::ui::FileDialogRecorder files;
    std::string outcome = ModalOpenedBy([&] { button->click(); });
    for (const platform::ui::FileDialogRequest& request : files.requests()) outcome += "save dialog " + request.filter;
    for (const platform::ui::RecordedBox& box : messages.boxes()) outcome += "box: " + box.text;
    return outcome;
  }
};

TEST_P(StepButtons, OpenTheirWindowOrRefuseWithoutConfiguration) {
  const int variant = GetParam();
  TFTesslareFirmWare& w = Start(variant);
  const auto shown_in_variant = [variant](const StepCase& c) {
    return std::find(c.shown_in.begin(), c.shown_in.end(), variant) != c.shown_in.end();
  };
  for (const StepCase& c : kStepCases) {
    QPushButton* button = c.button(w);
    EXPECT_EQ(!button->isHidden(), shown_in_variant(c)) << c.name;
    if (c.needs_configuration) {  // shown or not, the dispatch refuses
      EXPECT_EQ(Outcome(button), "box: Project not valid") << c.name;
      // The guard keeps a failed count check above from reading an empty vector.
      if (!messages.boxes().empty()) {
        EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kPlain) << c.name;
      }
    } else if (shown_in_variant(c)) {
      EXPECT_EQ(Outcome(button), c.Opens(variant)) << c.name;
    }
  }

  // A new configuration with the communication parameters its variant writes.
  ASSERT_EQ(core::CreateConfiguration(core::g_projects_root, "Demo"), 0);
  core::g_project_name = "\\Demo";
  core::g_project_dir = core::g_projects_root / "Demo";
  w.set_files();
  gateway::SavePargen(core::g_pargen_file, gateway::PargenDefaults(variant), variant);
  for (const StepCase& c : kStepCases) {
    if (shown_in_variant(c)) {
      EXPECT_EQ(Outcome(c.button(w)), c.Opens(variant)) << c.name;
    }
  }
  // In variant 7 the BACnet Access step opens FBACnetSetAccess in view-only mode.
  if (variant == 7) {
    EXPECT_TRUE(FBACnetSetAccess->Only_View);
  }
}

// The test names become Variant0 through Variant10.
INSTANTIATE_TEST_SUITE_P(Variants, StepButtons, testing::ValuesIn(kEveryVariant),
                         [](const auto& info) { return "Variant" + std::to_string(info.param); });

// The update dialogs start their updater through the main window's
// Start_Program: the real program, found beside the configurator, receives
// the dialog's arguments; a missing one gives the system's text.
TEST_F(MainWindow, UpdateDialogsStartTheirUpdaterThroughStartProgram) {
  struct Row {
    int variant;
    const char* program;
    // This is the argument count after the program path.
    std::size_t args;
  };
  for (const Row& row : {Row{10, "CAN_48102_Update", 8}, Row{2, "TCP_48108_Update", 8}}) {
    SCOPED_TRACE(row.program);
    Start(row.variant);
    QPushButton* update = nullptr;
    if (row.variant == 10) {
      // One stub port lets the CAN dialog's Next step reach the page with Btn_Update.
      FBootCAN->EnumPorts = [] { return std::vector<std::string>{"/dev/ttyUSB7"}; };
      FBootCAN->show();
      FBootCAN->Btn_Next->click();
      update = FBootCAN->Btn_Update;
    } else {
      // The stub echo replies with 8 data bytes, so the TCP dialog finds the device and Next can
      // proceed.
      FBootTCP->Ping = [](std::string_view, std::string_view) {
        platform::EchoReply reply;
        reply.replied = true;
        reply.data_bytes = 8;
        return reply;
      };
      FBootTCP->show();
      FBootTCP->Btn_Ping->click();
      FBootTCP->Btn_Next->click();
      update = FBootTCP->Btn_Update;
    }
    ASSERT_FALSE(update->isHidden());
    // The updater is looked up beside the configurator, in the app folder.
    const std::filesystem::path program = app.path() / row.program;

    messages.Clear();
    update->click();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
    // With no program there, exactly one error box shows the path followed by the system's text.
    EXPECT_EQ(messages.boxes()[0].text, program.string() + ": No such file or directory");

    // The link points at the argv dump helper. ARGV_DUMP_FILE names the file its arguments are
    // read back from.
    std::filesystem::create_symlink(TESSLAR_ARGV_DUMP, program);
    const std::filesystem::path dump = app.path() / "argv";
    ::setenv("ARGV_DUMP_FILE", dump.c_str(), 1);
    messages.Clear();
    update->click();
    EXPECT_TRUE(messages.boxes().empty());
    const std::vector<std::string> argv = test_support::ReadArgvDump(dump);
    // argv[0] is the program path, followed by the dialog's arguments: 1 + 8 = 9 entries.
    ASSERT_EQ(argv.size(), 1 + row.args);
    EXPECT_EQ(argv.front(), program.string());
    // rfind(prefix, 0) == 0 means the last argument starts with the project's bin folder.
    EXPECT_EQ(argv.back().rfind((core::g_project_dir / "bin").string(), 0), 0u) << argv.back();
    // The window is destroyed before the link is removed and before the next row starts another.
    window.reset();
    std::filesystem::remove(program);
  }
}

TEST_F(MainWindow, FirstStartCreatesFoldersAndCloseWritesTheSettings) {
  TFTesslareFirmWare& w = Start(10);
  for (const char* folder : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"}) {
    EXPECT_TRUE(platform::IsFolder(app.path() / folder)) << folder;
  }
  EXPECT_EQ(U(w.L_Name_Conf->text()), "None Configuration Opened ");
  EXPECT_EQ(U(w.L_Name_Conf_L2->text()), "Use Step1 to open or create new configuration");
  // A value changed after start-up is what closing writes to the settings.
  core::g_device_ip = "10.9.8.7";
  w.close();
  EXPECT_EQ(core::ReadSettings(app.path(), 10).values.device_ip, "10.9.8.7");
}

TEST_F(MainWindow, BrokenSettingsFileIsShownAsAnError) {
  // A settings file cut off mid-tag is reported by one error box that names the file.
  app.Write("Tesslar_VEZODa2Roz.xml", "<Conf_Settings><lastproj>");
  Start(10);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("Tesslar_VEZODa2Roz.xml"), std::string::npos);
}

TEST_F(MainWindow, OptionsButtonByVariant) {
  for (const int variant : {1, 4, 10}) {
    const std::filesystem::path settings = app.path() / core::SettingsFileName(variant);
    std::filesystem::remove(settings);
    messages.Clear();
    TFTesslareFirmWare& w = Start(variant);
    bool options_shown = false;
    // Queued at zero delay, this runs inside FSetting's modal loop when the options dialog opens,
    // so it sees FSetting visible. For variants 1 and 4 no loop runs.
    QTimer::singleShot(0, [&] {
      options_shown = FSetting->isVisible();
      FSetting->reject();  // Cancel: the settings are written all the same
    });
    w.Btn_Opz->click();
    // Runs the pending shot now, so it cannot fire in a later iteration against another window.
    if (variant == 1 || variant == 4) QCoreApplication::processEvents();
    EXPECT_EQ(options_shown, variant != 1 && variant != 4);
    if (variant == 1 || variant == 4) {
      ASSERT_EQ(messages.boxes().size(), 1u);
      EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kInformation);
      EXPECT_EQ(messages.boxes()[0].text, "This Option is not yet availabe");
      // For these variants the settings file is written only when the options dialog runs.
      EXPECT_FALSE(platform::IsFile(settings));
    } else {
      EXPECT_TRUE(messages.boxes().empty());
      EXPECT_TRUE(platform::IsFile(settings));  // written whatever closed the options
    }
    // Destroys this window before the next Start, instead of during the assignment in Start where
    // the new one is built first.
    window.reset();
  }
}

TEST_F(MainWindow, LinksOpenOnlyTheComposedAddresses) {
  std::vector<std::string> opened;
  // The recorder takes the place of the system opener, so every accepted address is collected
  // rather than opened.
  platform::ui::SetWebOpenerForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  TFTesslareFirmWare& w = Start(10);
  w.Label1Click();
  w.LL_UpdateLinkClick();
  FAbout->Label4Click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/HOME/default.asp?frompg=KS48102",
                                              "https://example.invalid/Home/download/download.asp#KD48102",
                                              "https://example.invalid/HOME/default.asp?frompg=KS48102"}));
  // Both calls must be refused without reaching the opener, which the unchanged count of 3
  // confirms.
  EXPECT_FALSE(platform::ui::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(platform::ui::OpenWebAddress("javascript:alert(1)"));
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(MainWindow, UpdateTimerRunsOnlyWithBothOptions) {
  // Only the last boolean differs between the two starts. The timer runs only when it and the one
  // before it are both true.
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, false});
  EXPECT_FALSE(Start(10).Timer_Update->isActive());
  window.reset();
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, true});
  TFTesslareFirmWare& w = Start(10);
  ASSERT_TRUE(w.Timer_Update->isActive());
  // The check repeats every 60,000 ms, that is, once a minute.
  EXPECT_EQ(w.Timer_Update->interval(), 60'000);
  w.SetUpdateTimerEnabled(false);
  EXPECT_FALSE(w.Timer_Update->isActive());
}

TEST_F(MainWindow, AboutBoxShowsTheVariant) {
  for (const int variant : {10, 4, 8}) {
    Start(variant);
    const core::VariantInfo& info = core::Variant(variant);
    EXPECT_EQ(U(FAbout->Label2->text()), info.about_description);
    EXPECT_EQ(U(FAbout->Label9->text()), info.product_code);
    EXPECT_EQ(U(FAbout->Label10->text()), info.version);
    EXPECT_EQ(U(FAbout->Label12->text()), info.manual_code);
    EXPECT_EQ(U(FAbout->windowTitle()), "About...");
    // The web address stands whole inside the box's right edge once the box shows.
    FAbout->show();
    // Lets the shown box lay out before the label geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(FAbout->Label4->size(), FAbout->Label4->sizeHint());
    // right() + 1 is the first x past the label, which must leave at least 4 pixels before the
    // box's edge.
    EXPECT_LE(FAbout->Label4->geometry().right() + 1, FAbout->width() - 4);
    FAbout->hide();
    window.reset();
  }
  EXPECT_EQ(FAbout, nullptr);  // forgotten with the main window
}

}  // namespace

namespace {

// Update Device first requires the configuration's pargen.xml. Once it exists, the bank image is
// written before the CAN update dialog opens.
TEST_F(MainWindow, UpdateDeviceWritesTheImageOfTheOpenConfiguration) {
  TFTesslareFirmWare& w = Start(10);
  ASSERT_EQ(core::CreateConfiguration(core::g_projects_root, "Line"), 0);
  core::g_project_name = "Line";
  core::g_project_dir = core::g_projects_root / "Line";
  w.set_files();
  const auto image = core::g_project_dir / "bin" / "bank.bin";

  // No "pargen.xml" yet: the error names it and nothing is written.
  w.LbButton2->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("pargen.xml"), std::string::npos);
  EXPECT_FALSE(platform::IsFile(image));

  messages.Clear();
  gateway::SavePargen(core::g_pargen_file, gateway::PargenDefaults(10), 10);
  // ModalOpenedBy cancels the dialog. By then the image must already be on disk.
  EXPECT_EQ(ModalOpenedBy([&] { w.LbButton2->click(); }), "TFBootCAN");
  EXPECT_TRUE(messages.boxes().empty());
  ASSERT_TRUE(platform::IsFile(image));
  EXPECT_GE(std::filesystem::file_size(image), 2048u);
}

}  // namespace
