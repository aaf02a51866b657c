/*
 * Drives the New and Open configuration dialogs through the main window's handlers and checks the
 * folders, globals, labels and message boxes they leave behind. WhileModal arms a zero-delay timer
 * before calling the handler, so the scripted input runs inside the dialog's modal loop and the
 * handler returns once that input closes the dialog. A language change is checked on the window
 * and on both dialogs.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "core/language.h"
#include "app/new_configuration_dialog.h"
#include "app/open_configuration_dialog.h"
#include "core/settings.h"
#include "gui_fixture.h"
#include "platform/files.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/step_button.h"

namespace {

using platform::ui::Q;
using platform::ui::U;

class ConfigurationDialogs : public MainWindowFixture {
 protected:
  // Runs `act` inside the modal loop of the dialog that `open` shows.
  template <typename Open, typename Act>
  void WhileModal(Open open, Act act) {
    // The timer must be armed first: open() blocks in the modal loop, so anything placed after it
    // would run only after the dialog had closed.
    QTimer::singleShot(0, act);
    open();
  }
};

TEST_F(ConfigurationDialogs, NewCreatesAndActivatesTheConfiguration) {
  TFTesslareFirmWare& w = Start(10);
  Fsaveproj->show();
  Fsaveproj->E_New_Proj->setText("");
  Fsaveproj->BitBtn1Click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].text, "Name project not valid");
  EXPECT_TRUE(Fsaveproj->isVisible());  // stays open
  Fsaveproj->hide();

  WhileModal([&] { w.NewaClick(); },
             [] {
               Fsaveproj->E_New_Proj->setText("Demo2");
               Fsaveproj->BitBtn1Click();
             });
  EXPECT_TRUE(platform::IsFolder(app.path() / "PROJECTS" / "Demo2" / "bin"));
  // New stores the name as typed, while Open below stores it with a leading backslash.
  EXPECT_EQ(core::g_project_name, "Demo2");  // as typed, no backslash
  EXPECT_EQ(core::g_pargen_file, app.path() / "PROJECTS" / "Demo2" / "pargen.xml");
  EXPECT_EQ(U(w.L_Name_Conf->text()), "Opened Configuration of the Converter : ");
  EXPECT_EQ(U(w.L_Name_Conf_L2->text()), "Demo2");

  messages.Clear();
  Fsaveproj->show();  // the show handler empties the box
  EXPECT_TRUE(Fsaveproj->E_New_Proj->text().isEmpty());
  // Demo2 exists, and DEMO2 is refused as existing too, so the check matches names regardless of
  // case.
  Fsaveproj->E_New_Proj->setText("DEMO2");
  Fsaveproj->BitBtn1Click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].text, "Name project not valid because directory already exists");
  Fsaveproj->hide();

  // Cancel changes nothing.
  WhileModal([&] { w.NewaClick(); },
             [] {
               Fsaveproj->E_New_Proj->setText("Other");
               Fsaveproj->reject();
             });
  EXPECT_EQ(core::g_project_name, "Demo2");
  EXPECT_FALSE(platform::IsFolder(app.path() / "PROJECTS" / "Other"));
}

TEST_F(ConfigurationDialogs, OpenSelectsTheActiveOneIgnoringCase) {
  // Three folders and one file under PROJECTS; only the folders are listed, giving three entries.
  for (const char* name : {"beta", "Demo", "alpha"}) std::filesystem::create_directories(app.path() / "PROJECTS" / name);
  app.Write("PROJECTS/file.xml", "x");
  core::WriteSettings(app.path(), 10, core::Settings{"\\DEMO", "1.1.1.1", "English", false, false});
  TFTesslareFirmWare& w = Start(10);
  // The folder "DEMO" does not exist on a case-sensitive file system: no configuration.
  EXPECT_EQ(core::g_project_name, "");

  // Pointing the project folder at DEMO makes the show handler preselect Demo despite the case
  // difference.
  core::g_project_dir = app.path() / "PROJECTS" / "DEMO";
  FOpenConf->show();
  EXPECT_EQ(FOpenConf->ListBox1->count(), 3);
  EXPECT_EQ(U(FOpenConf->ListBox1->item(0)->text()), "alpha");
  // The list is sorted ignoring case (alpha, beta, Demo), so item 0 is alpha and Demo is row 2.
  EXPECT_EQ(FOpenConf->ListBox1->currentRow(), 2);
  EXPECT_EQ(FOpenConf->Name_Conf, "Demo");
  FOpenConf->ListBox1->setCurrentRow(1);
  EXPECT_EQ(FOpenConf->Name_Conf, "beta");
  FOpenConf->hide();

  // Showing the dialog again reselects Demo from the project folder, so accepting opens Demo, not
  // the beta picked above.
  WhileModal([&] { w.OpenaClick(); }, [] { FOpenConf->accept(); });
  EXPECT_EQ(core::g_project_name, "\\Demo");
  EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS" / "Demo");
  EXPECT_EQ(core::g_profi_opt_file, app.path() / "PROJECTS" / "Demo" / "Profi_Opt.xml");
  EXPECT_EQ(U(w.L_Name_Conf_L2->text()), "\\Demo");

  // Without an active configuration the first entry is chosen; Cancel keeps the state.
  core::g_project_dir = core::g_projects_root;
  WhileModal([&] { w.OpenaClick(); },
             [] {
               EXPECT_EQ(FOpenConf->Name_Conf, "alpha");
               FOpenConf->reject();
             });
  EXPECT_EQ(core::g_project_name, "\\Demo");
}

TEST_F(ConfigurationDialogs, OpenWithAnEmptyListActsAsCancel) {
  TFTesslareFirmWare& w = Start(10);
  WhileModal([&] { w.OpenaClick(); },
             [] {
               EXPECT_EQ(FOpenConf->ListBox1->count(), 0);
               EXPECT_EQ(FOpenConf->Name_Conf, "");
               FOpenConf->accept();
             });
  EXPECT_EQ(core::g_project_name, "");
  // The project folder stays at the PROJECTS root, and no configuration name is set.
  EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS");
  EXPECT_EQ(U(w.L_Name_Conf->text()), "None Configuration Opened ");
}

TEST_F(ConfigurationDialogs, LanguageChangeRelabelsWindowAndDialogs) {
  // A language file of STRnn = text lines, each ended by CR LF, giving the texts for entries 11,
  // 22 and 30.
  app.Write("LANGUAGE/Italiano.lng", "STR11 = Nuova Configurazione\r\nSTR22 = Nuova\r\nSTR30 = Apri\r\n");
  TFTesslareFirmWare& w = Start(10);
  core::g_language_name = "Italiano";
  core::SelectLanguage();
  // SelectLanguage loads the texts; Change_Language then pushes them into the window and the
  // dialogs, which the checks below read.
  w.Change_Language();
  EXPECT_EQ(U(w.New->text()), "Nuova Configurazione");
  EXPECT_EQ(U(Fsaveproj->windowTitle()), "Nuova");
  EXPECT_EQ(U(FOpenConf->windowTitle()), "Apri");
}

}  // namespace
