/*
 * GUI tests of the main window through MainWindowFixture. Start builds the window and its forms
 * for a variant over a fresh folder, messages records message boxes instead of showing them, and
 * CancelNextModal rejects the next modal dialog and keeps its class name. The tests cover the
 * layout per variant, step buttons refusing without an open configuration, settings written on
 * close, the options button, the links, the update timer, the about box, and writing the device
 * image. FSetting and FAbout are the forms CreateForms makes, and FAbout is cleared when the
 * window goes.
 */
#include <QLabel>
#include <QCoreApplication>
#include <QTimer>

#include "core/options_dialog.h"

#include "core/about_box.h"
#include "core/configurations.h"
#include "core/settings.h"
#include "gateway/pargen_file.h"
#include "gui_fixture.h"
#include "platform/files.h"
#include "platform/ui/link_label.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/step_button.h"

namespace {

using platform::ui::BoxKind;
using platform::ui::U;

class MainWindow : public MainWindowFixture {};

TEST_F(MainWindow, DeliveredVariantLayout) {
  TFTesslareFirmWare& w = Start(10);
  // The size matches StepLayoutFor(10): 694 wide by 446 high.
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
  for (QWidget* hidden : {static_cast<QWidget*>(w.Btn_PROFINET_XML), static_cast<QWidget*>(w.Btn_BACnet_Object_Map),
                          static_cast<QWidget*>(w.Btn_Set_BACnet_Access), static_cast<QWidget*>(w.Btn_BACnet_Access),
                          static_cast<QWidget*>(w.Label8), static_cast<QWidget*>(w.LL_Update)}) {
    EXPECT_TRUE(hidden->isHidden()) << hidden->metaObject()->className();
  }
  EXPECT_EQ(w.Shape1->y(), 446 - 101);
  EXPECT_EQ(w.Label1->y(), 304);
  EXPECT_EQ(U(w.New->text()), "New Configuration");
  EXPECT_EQ(U(w.Btn_Opz->toolTip()), "Options");
  // The captions fit their buttons in the fonts this machine has.
  for (const auto* step : {w.New, w.open, w.btn_Prm_Gen, w.btn_Network, w.LbButton2, w.btn_Def_Offset}) {
    // Each caption must fit the button width minus 14 pixels. The result depends on the fonts
    // installed where the test runs.
    EXPECT_LE(step->fontMetrics().horizontalAdvance(step->text()), platform::ui::StepButton::kWidth - 14)
        << U(step->text());
  }
  // The update link is prepared, hidden, and escapes the language text.
  EXPECT_EQ(w.LL_Update->caption(),
            "<a href=\"https://example.invalid/Home/download/download.asp#KD48102\">"
            "New Version Available. Click Here for more Details</a>");
  // The timer stays off because the default settings leave both internet options off.
  EXPECT_FALSE(w.Timer_Update->isActive());
}

TEST_F(MainWindow, Variant7ShowsThreeStepsAfterTheNetwork) {
  TFTesslareFirmWare& w = Start(7);
  EXPECT_EQ(w.height(), 490);
  EXPECT_FALSE(w.Btn_Ping->isHidden());
  EXPECT_FALSE(w.Label8->isHidden());
  EXPECT_EQ(w.Btn_BACnet_Access->pos(), QPoint(80, 244));
  EXPECT_EQ(w.Btn_BACnet_Object_Map->pos(), QPoint(80, 288));
  EXPECT_EQ(w.LbButton2->pos(), QPoint(80, 332));
  EXPECT_EQ(U(w.Btn_BACnet_Access->text()), "BACnet Access");
}

TEST_F(MainWindow, StepButtonsRefuseWithoutConfiguration) {
  TFTesslareFirmWare& w = Start(10);
  // Without a configuration, each step button shows exactly one plain "Project not valid" box and
  // opens nothing.
  for (QPushButton* step : {static_cast<QPushButton*>(w.btn_Prm_Gen), static_cast<QPushButton*>(w.Btn_Ping),
                            static_cast<QPushButton*>(w.btn_Network), static_cast<QPushButton*>(w.btn_Def_Offset),
                            static_cast<QPushButton*>(w.Btn_Set_BACnet_Access),
                            static_cast<QPushButton*>(w.Btn_BACnet_Object_Map),
                            static_cast<QPushButton*>(w.Btn_BACnet_Access),
                            static_cast<QPushButton*>(w.Btn_PROFINET_XML)}) {
    messages.Clear();
    step->click();
    ASSERT_EQ(messages.boxes().size(), 1u) << U(step->text());
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kPlain);
    EXPECT_EQ(messages.boxes()[0].text, "Project not valid");
  }
  messages.Clear();
  // The cancel is queued before the click; the zero-delay timer fires inside the dialog's own
  // event loop, so the dialog closes and click() returns.
  CancelNextModal();
  w.LbButton2->click();  // "Update Device" has no configuration check: a firmware-only update
  EXPECT_EQ(modal_shown, "TFBootCAN");
  modal_shown.clear();
  EXPECT_TRUE(messages.boxes().empty());
  // With a configuration active the steps no longer refuse.
  std::filesystem::create_directories(core::g_projects_root / "Demo");
  core::g_project_name = "\\Demo";
  CancelNextModal();
  w.btn_Prm_Gen->click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(modal_shown, "TFpargen");
}

TEST_F(MainWindow, FirstStartCreatesFoldersAndCloseWritesTheSettings) {
  TFTesslareFirmWare& w = Start(10);
  for (const char* folder : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"}) {
    EXPECT_TRUE(platform::IsFolder(app.path() / folder)) << folder;
  }
  EXPECT_EQ(U(w.L_Name_Conf->text()), "None Configuration Opened ");
  EXPECT_EQ(U(w.L_Name_Conf_L2->text()), "Use Step1 to open or create new configuration");
  // Closing the window writes the settings from the globals, so the changed address can be read
  // back from the file.
  core::g_device_ip = "10.9.8.7";
  w.close();
  EXPECT_EQ(core::ReadSettings(app.path(), 10).values.device_ip, "10.9.8.7");
}

TEST_F(MainWindow, BrokenSettingsFileIsShownAsAnError) {
  // A broken settings file leads to exactly one error box naming the file during start-up.
  app.Write("Tesslar_VEZODa2Roz.xml", "<Conf_Settings><lastproj>");
  Start(10);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("Tesslar_VEZODa2Roz.xml"), std::string::npos);
}

TEST_F(MainWindow, OptionsButtonByVariant) {
  for (const int variant : {1, 4, 10}) {
    const std::filesystem::path settings = app.path() / core::SettingsFileName(variant);
    // The file is removed before each variant so IsFile reflects only this run.
    std::filesystem::remove(settings);
    messages.Clear();
    TFTesslareFirmWare& w = Start(variant);
    bool options_shown = false;
    // For variants with options, this runs inside the dialog's event loop. For variants 1 and 4 no
    // dialog runs, so processEvents below runs it instead, and FSetting is then found not visible.
    QTimer::singleShot(0, [&] {
      options_shown = FSetting->isVisible();
      FSetting->reject();  // Cancel: the settings are written all the same
    });
    w.Btn_Opz->click();
    if (variant == 1 || variant == 4) QCoreApplication::processEvents();
    EXPECT_EQ(options_shown, variant != 1 && variant != 4);
    if (variant == 1 || variant == 4) {
      ASSERT_EQ(messages.boxes().size(), 1u);
      EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kInformation);
      EXPECT_EQ(messages.boxes()[0].text, "This Option is not yet availabe");
      EXPECT_FALSE(platform::IsFile(settings));
    } else {
      EXPECT_TRUE(messages.boxes().empty());
      EXPECT_TRUE(platform::IsFile(settings));  // written whatever closed the options
    }
    // The window is destroyed before the next Start builds a new one.
    window.reset();
  }
}

TEST_F(MainWindow, LinksOpenOnlyTheComposedAddresses) {
  std::vector<std::string> opened;
  // The opener is replaced so the addresses are recorded instead of opened; TearDown restores it.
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
  // Addresses with file: and javascript: schemes are refused before the opener is reached, so the
  // count stays at 3.
  EXPECT_FALSE(platform::ui::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(platform::ui::OpenWebAddress("javascript:alert(1)"));
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(MainWindow, UpdateTimerRunsOnlyWithBothOptions) {
  // The timer starts only when both internet and update are enabled, and then runs once a minute.
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, false});
  EXPECT_FALSE(Start(10).Timer_Update->isActive());
  window.reset();
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, true});
  TFTesslareFirmWare& w = Start(10);
  ASSERT_TRUE(w.Timer_Update->isActive());
  EXPECT_EQ(w.Timer_Update->interval(), 60'000);
  // SetUpdateTimerEnabled(false) stops the running timer.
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
    window.reset();
  }
  // After the last window is destroyed, FAbout is null.
  EXPECT_EQ(FAbout, nullptr);  // forgotten with the main window
}

}  // namespace

namespace {

TEST_F(MainWindow, UpdateDeviceWritesTheImageOfTheOpenConfiguration) {
  TFTesslareFirmWare& w = Start(10);
  // CreateConfiguration returns 0 when it succeeds. The name is set without a backslash, as a new
  // configuration leaves it.
  ASSERT_EQ(core::CreateConfiguration(core::g_projects_root, "Line"), 0);
  core::g_project_name = "Line";
  core::g_project_dir = core::g_projects_root / "Line";
  // set_files fills g_pargen_file and the other paths from the project folder set just above.
  w.set_files();
  const auto image = core::g_project_dir / "bin" / "bank.bin";

  // No "pargen.xml" yet: the error names it and nothing is written.
  w.LbButton2->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("pargen.xml"), std::string::npos);
  EXPECT_FALSE(platform::IsFile(image));

  messages.Clear();
  // Once a default pargen.xml is saved, the click writes bank.bin of at least 2048 bytes and opens
  // the CAN update dialog, which is then cancelled.
  gateway::SavePargen(core::g_pargen_file, gateway::PargenDefaults(10), 10);
  CancelNextModal();
  w.LbButton2->click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(modal_shown, "TFBootCAN");
  ASSERT_TRUE(platform::IsFile(image));
  EXPECT_GE(std::filesystem::file_size(image), 2048u);
}

}  // namespace
