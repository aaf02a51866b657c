/*
 * Tests the version query against a LocalHttpServer: the version parsing rules, the exact request,
 * the answers counted as failures, and how the main window's timer, its update link and the
 * options dialog's Check button share one version_checker. VersionCheck points
 * g_version_check_config at the local server with an 800 ms time-out and restores the saved config
 * in TearDown. Tests that act while a query runs make the server Hold its answer, do their steps,
 * then Release it and wait until the checker is no longer busy. The rest covers the options
 * dialog's language pages and connection boxes, together with the pure page and box rules in core
 * that drive them.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/options_dialog.h"
#include "core/settings.h"
#include "core/version_check.h"
#include "app/version_checker.h"
#include "core/web_links.h"
#include "core/options_rules.h"
#include "gui_fixture.h"
#include "local_http_server.h"
#include "platform/ui/link_label.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/step_button.h"
#include "platform/ui/title_panel.h"

namespace {

using platform::ui::U;

// Spins the event loop until done() or the limit; true when done() came first.
template <typename Done>
bool WaitFor(Done done, int limit_ms = 60'000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asks done() once more, so a condition met during the last pass still counts.
  return done();
}

class VersionCheck : public MainWindowFixture {
 protected:
  void SetUp() override {
    saved_ = core::g_version_check_config;
    core::g_version_check_config.service_base = server.base();
    // A short time-out keeps the silent and endless-body cases quick.
    core::g_version_check_config.timeout_ms = 800;
  }
  void TearDown() override {
    core::g_version_check_config = saved_;
    MainWindowFixture::TearDown();
  }

  // Runs one query through the main window's checker; nothing when it did not end.
  std::optional<bool> Ask() {
    std::optional<bool> answer;
    // The callback stores the answer. WaitFor then spins up to 60 s, so an empty result means the
    // query never ended.
    window->version_checker->Check_Version([&](bool newer) { answer = newer; });
    WaitFor([&] { return answer.has_value(); });
    return answer;
  }

  LocalHttpServer server;
  core::VersionCheckConfig saved_;
};

TEST(VersionRules, ConvVersion) {
  // An optional "VER." prefix and spaces, then one digit, a dot and three digits give the number,
  // as "1.004" gives 1004. Fewer decimals, two leading digits or non-digits give -1, while
  // "1.4001" gives 1400, dropping the digit after the third.
  const std::pair<const char*, int> cases[] = {
      {"VER. 1.004", 1004}, {"1.000", 1000}, {"VER. 1.0", -1},  {"VER. 1.0a0", -1},
      {"", -1},             {"VER. 12.345", -1}, {"x.123", -1}, {"VER. $.999", -1},
      {"VER.   2.100  ", 2100}, {"1.4001", 1400},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(core::Conv_Version(text), value) << '"' << text << '"';
}

TEST(VersionRules, NewerVersionAgainstCurrent) {
  // Newer means strictly above the current "1.000". The prefix's case and surrounding whitespace
  // don't matter, and anything unparsable is not newer.
  const std::pair<const char*, bool> cases[] = {
      {"VER. 1.001", true}, {"ver. 1.001", true},  {"1.100", true},       {"  VER. 2.000\r\n", true},
      {"VER. 1.000", false}, {"VER. 0.000", false}, {"ver. 0.000", false}, {"", false},
      {"<html><body>404 Not Found</body></html>", false}, {"VER. 0.999", false},
  };
  for (const auto& [answer, newer] : cases) EXPECT_EQ(core::IsNewerVersion(answer, "1.000"), newer) << answer;
  // An unparsable current version makes even 9.999 not newer.
  EXPECT_FALSE(core::IsNewerVersion("VER. 9.999", "x"));
}

TEST_F(VersionCheck, QueryAndItsFailures) {
  Start(10);
  server.AnswerBody("VER. 1.001");
  EXPECT_EQ(Ask(), true);
  // For variant 10 the query names KS48102 in the request line.
  EXPECT_NE(server.last_request().find("GET /home/download/GetversionSW.asp?nomesw=KS48102 HTTP/1.1\r\n"),
            std::string::npos)
      << server.last_request();
  EXPECT_NE(server.last_request().find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
            std::string::npos);
  EXPECT_EQ(server.last_request().find("Cookie"), std::string::npos);

  // Each response carries "VER. 9.999", which would count as newer. A false answer therefore shows
  // the response itself was refused: error status, unfollowed redirect, a 5000-byte body, or no
  // HTTP at all.
  const std::pair<const char*, std::string> failures[] = {
      {"error status", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 10\r\n\r\nVER. 9.999"},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 10\r\n\r\nVER. 9.999"},
      {"long body", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nVER. 9.999" + std::string(4990, ' ')},
      {"not HTTP", "garbage\r\n\r\n"},
  };
  for (const auto& [name, response] : failures) {
    server.Answer(response);
    EXPECT_EQ(Ask(), false) << name;
  }
  // kSilent never answers and kEndlessBody never stops sending. Both must end with false.
  for (const auto mode : {LocalHttpServer::Mode::kSilent, LocalHttpServer::Mode::kEndlessBody}) {
    server.SetMode(mode);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ask(), false);
    // Ended by the 800 ms time-out or the body limit, not by the test's own 60 s
    // bound: a loaded machine may stretch the time-out, never by that much.
    EXPECT_LT(clock.elapsed(), 30'000);
  }
}

TEST_F(VersionCheck, TimerShowsTheLinkAndNeverOverlaps) {
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, true});
  TFTesslareFirmWare& w = Start(10);
  core::g_version_check_config.timeout_ms = 600'000;  // the held answer never times out
  server.Answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 10\r\n\r\nVER. 9.999");
  // Hold keeps the answer back, so the query stays busy while the test acts.
  server.Hold();
  w.Timer_UpdateTimer();
  EXPECT_TRUE(w.version_checker->busy());
  // The timer stops while its query runs. Enabling it meanwhile doesn't restart it; the re-arm
  // waits for the query's end.
  EXPECT_FALSE(w.Timer_Update->isActive());
  w.SetUpdateTimerEnabled(true);  // e.g. the options' OK while the query runs
  EXPECT_FALSE(w.Timer_Update->isActive());
  w.Timer_UpdateTimer();  // a tick meanwhile asks nothing more
  server.Release();
  ASSERT_TRUE(WaitFor([&] { return !w.version_checker->busy(); }));
  // One request despite the second tick: the tick asked nothing while the query ran.
  EXPECT_EQ(server.requests(), 1);
  EXPECT_TRUE(w.LL_Update->isHidden());
  EXPECT_TRUE(w.Timer_Update->isActive());
  // With both options set, a query's end re-arms the timer at 7,200,000 ms, that is two hours.
  EXPECT_EQ(w.Timer_Update->interval(), 7'200'000);

  server.AnswerBody("VER. 1.500");
  w.Timer_UpdateTimer();
  // A newer 1.500 shows the update link, whose caption carries the KD48102 download anchor.
  ASSERT_TRUE(WaitFor([&] { return !w.LL_Update->isHidden(); }));
  EXPECT_NE(w.LL_Update->caption().find("download.asp#KD48102"), std::string::npos);

  // Options switched off meanwhile: the query ends without re-arming.
  core::g_enable_update = false;
  w.Timer_UpdateTimer();
  ASSERT_TRUE(WaitFor([&] { return !w.version_checker->busy(); }));
  EXPECT_FALSE(w.Timer_Update->isActive());
}

// The options dialog's "Check Available Update" and the timer share the one
// checker: whoever's query ends, the timer then runs when both options are
// set, and is stopped otherwise. The server holds its answer until the test
// has done what the user does while the query runs.
struct SharedQueryCase {
  const char* name;
  bool options_at_start;  // both internet options in the settings file
  // Steps run while the server holds the answer.
  void (*while_asking)(TFTesslareFirmWare&);
  bool timer_after;
  // 7,200,000 where a tick joined the query, 60,000 where OK with both options was pressed.
  int interval_after;  // the timer's, when it runs
  // Although every case answers the newer 1.001, the link shows only in the cases where a tick
  // joined the query.
  bool link_after;     // the main window's update link
};

// Calls the timer handler directly, as a tick would.
void Tick(TFTesslareFirmWare& w) { w.Timer_UpdateTimer(); }
void PressOk(TFTesslareFirmWare&) { FSetting->P_Button->Btn_OK->click(); }

const SharedQueryCase kSharedQueryCases[] = {
    {"FirstTickDuringTheCheck", true, Tick, true, 7'200'000, true},
    {"OkWithBothBeforeTheAnswer", false, PressOk, true, 60'000, false},
    {"TickThenOkWithBoth", true, [](TFTesslareFirmWare& w) {
       Tick(w);
       PressOk(w);
     }, true, 7'200'000, true},
    {"OkWithoutUpdateBeforeTheAnswer", true,
     [](TFTesslareFirmWare& w) {
       FSetting->CB_Update->click();
       PressOk(w);
     }, false, 0, false},
    {"TickThenOkWithoutInternet", true,
     [](TFTesslareFirmWare& w) {
       Tick(w);
       FSetting->CB_En_Con->click();
       PressOk(w);
     }, false, 0, true},
    {"CancelBeforeTheAnswer", false, [](TFTesslareFirmWare&) { FSetting->reject(); }, false, 0, false},
};

// Lets gtest print a case by its name.
void PrintTo(const SharedQueryCase& c, std::ostream* os) { *os << c.name; }

class SharedQuery : public VersionCheck, public testing::WithParamInterface<SharedQueryCase> {};

TEST_P(SharedQuery, TimerEndsAsTheOptionsSay) {
  const SharedQueryCase& c = GetParam();
  core::g_version_check_config.timeout_ms = 600'000;  // the held answer never times out
  core::WriteSettings(app.path(), 10,
                      core::Settings{"", "192.168.2.205", "English", c.options_at_start, c.options_at_start});
  TFTesslareFirmWare& w = Start(10);
  FSetting->show();
  FSetting->Btn_Conn_Opz->click();
  // With the options off in the file, both boxes are ticked in the dialog only, so Check can be
  // pressed.
  if (!c.options_at_start) {
    FSetting->CB_En_Con->click();
    FSetting->CB_Update->click();
  }
  server.AnswerBody("VER. 1.001");
  server.Hold();
  FSetting->Btn_Check_Update->click();
  // Confirms the Check button's query is running on the shared checker, held by the server.
  ASSERT_TRUE(w.version_checker->busy());
  c.while_asking(w);
  server.Release();
  ASSERT_TRUE(WaitFor([&] { return !w.version_checker->busy(); }));
  EXPECT_EQ(server.requests(), 1);  // a tick meanwhile joins the running query
  EXPECT_EQ(w.Timer_Update->isActive(), c.timer_after);
  if (c.timer_after) {
    EXPECT_EQ(w.Timer_Update->interval(), c.interval_after);
  }
  EXPECT_EQ(!w.LL_Update->isHidden(), c.link_after);
}

// Names each instance after its case's name.
INSTANTIATE_TEST_SUITE_P(Cases, SharedQuery, testing::ValuesIn(kSharedQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OptionsDialog : public VersionCheck {};

// The button takes Update_CheckBox's state whenever a query ends, the timer's
// too, and is disabled while any query runs.
TEST_F(OptionsDialog, CheckButtonFollowsTheTimersQuery) {
  core::g_version_check_config.timeout_ms = 600'000;
  core::WriteSettings(app.path(), 10, core::Settings{"", "192.168.2.205", "English", true, true});
  TFTesslareFirmWare& w = Start(10);
  // Starts a timer query held at the server, runs while_asking during it, releases the answer, and
  // returns whether the query ended within 60 s.
  const auto timer_query = [&](auto while_asking) {
    server.AnswerBody("VER. 1.000");
    server.Hold();
    w.Timer_UpdateTimer();
    while_asking();
    server.Release();
    return WaitFor([&] { return !w.version_checker->busy(); });
  };

  // The page opened while the timer's query runs.
  ASSERT_TRUE(timer_query([&] {
    FSetting->show();
    FSetting->Btn_Conn_Opz->click();
    EXPECT_FALSE(FSetting->Btn_Check_Update->isEnabled());
  }));
  EXPECT_TRUE(FSetting->Btn_Check_Update->isEnabled());

  // The query starts while the page is open.
  ASSERT_TRUE(timer_query([&] { EXPECT_FALSE(FSetting->Btn_Check_Update->isEnabled()); }));
  EXPECT_TRUE(FSetting->Btn_Check_Update->isEnabled());

  // The update box unticked meanwhile: the button stays disabled.
  ASSERT_TRUE(timer_query([&] { FSetting->CB_Update->click(); }));
  // The update box stays enabled because internet is on. With update unticked, Update_CheckBox
  // leaves the button disabled.
  EXPECT_TRUE(FSetting->CB_Update->isEnabled());
  EXPECT_FALSE(FSetting->Btn_Check_Update->isEnabled());
  FSetting->reject();
}

TEST(OptionsRules, LanguagePages) {
  struct Case {
    int count, page, pages;
    bool prev, next;
    int shown;
  };
  // Six languages fit on a page: 7 give two pages with 1 on the last. 0 gives 0 pages, yet page 1
  // with Next visible.
  const Case cases[] = {
      {0, 1, 0, false, true, 0}, {6, 1, 1, false, false, 6}, {7, 1, 2, false, true, 6},
      {7, 2, 2, true, false, 1}, {13, 3, 3, true, false, 1}, {13, 2, 3, true, true, 6},
  };
  for (const Case& c : cases) {
    const core::LanguagePage page = core::LanguagePageFor(c.count, c.page);
    EXPECT_EQ(page.pages, c.pages) << c.count << "/" << c.page;
    EXPECT_EQ(page.prev_visible, c.prev) << c.count << "/" << c.page;
    EXPECT_EQ(page.next_visible, c.next) << c.count << "/" << c.page;
    EXPECT_EQ(page.shown, c.shown) << c.count << "/" << c.page;
  }
  // NextLanguagePage stops at the last page, and with no languages stays at 1. PrevLanguagePage
  // stops at 1.
  EXPECT_EQ(core::NextLanguagePage(1, 0), 1);  // visible but without effect
  EXPECT_EQ(core::NextLanguagePage(1, 7), 2);
  EXPECT_EQ(core::NextLanguagePage(2, 7), 2);
  EXPECT_EQ(core::PrevLanguagePage(1), 1);
  EXPECT_EQ(core::PrevLanguagePage(3), 2);
  // The update box's enablement follows the internet box alone. The Check button needs both
  // ticked.
  for (const auto& [internet, update, update_enabled, check_enabled] :
       {std::tuple{false, false, false, false}, std::tuple{false, true, false, false},
        std::tuple{true, false, true, false}, std::tuple{true, true, true, true}}) {
    const core::ConnectionBoxes boxes = core::Update_CheckBox(internet, update);
    EXPECT_EQ(boxes.update_enabled, update_enabled);
    EXPECT_EQ(boxes.check_enabled, check_enabled);
  }
}

TEST_F(OptionsDialog, LanguagePageListsAndChangesTheLanguage) {
  for (const char* name : {"Italiano.lng", "deutsch.LNG", "Espanol.lng", "Francais.lng", "Nederlands.lng",
                           "Polski.lng", "Portugues.lng", "notes.txt"}) {
    // Seven .lng files, one with an upper-case extension, plus a .txt that must not be listed.
    app.Write(std::string("LANGUAGE/") + name, "STR11 = Nuova Configurazione\r\nSTR390 = Scegli la lingua\r\n");
  }
  app.Write("LANGUAGE/Polski.lng", "STR390 = x\r\n");
  // Polski is overwritten, then made read-only; it must still be listed.
  std::filesystem::permissions(app.path() / "LANGUAGE" / "Polski.lng", std::filesystem::perms::owner_read);
  TFTesslareFirmWare& w = Start(10);
  FSetting->show();
  FSetting->Btn_Language->click();
  EXPECT_EQ(FSetting->SL_Languages.size(), 7u);  // read-only file included, .txt not
  // The names are expected without extension and in case-insensitive order: deutsch first,
  // Portugues alone on page 2.
  EXPECT_EQ(U(FSetting->L_L[0]->text()), "deutsch");
  EXPECT_EQ(U(FSetting->Label7->text()), "Page1 / 2");
  EXPECT_TRUE(FSetting->Btn_Prev->isHidden());
  FSetting->Btn_Next->click();
  EXPECT_EQ(U(FSetting->Label7->text()), "Page2 / 2");
  EXPECT_FALSE(FSetting->L_L[0]->isHidden());
  EXPECT_TRUE(FSetting->L_L[1]->isHidden());
  EXPECT_EQ(U(FSetting->L_L[0]->text()), "Portugues");
  FSetting->Btn_Prev->click();

  // The queued answer replies to the next message box; kNo keeps English.
  messages.QueueAnswer(platform::ui::Answer::kNo);
  // I_L1Click counts from 1 on the current page, so 2 is Espanol and 3 below is Francais.
  FSetting->I_L1Click(2);  // Espanol, refused
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].text, "Do you want to change the Language from English to Espanol?");
  EXPECT_EQ(core::g_language_name, "English");

  messages.QueueAnswer(platform::ui::Answer::kYes);
  FSetting->I_L1Click(3);  // Francais
  EXPECT_EQ(core::g_language_name, "Francais");
  // The file's texts apply at once to the main window and the options dialog, and the list returns
  // to page 1.
  EXPECT_EQ(U(w.New->text()), "Nuova Configurazione");
  EXPECT_EQ(U(FSetting->P_Title->L_SW_Desc->text()), "Scegli la lingua");
  EXPECT_EQ(U(FSetting->Label1->text()), "Selected Language : Francais");
  EXPECT_EQ(U(FSetting->Label7->text()), "Page1 / 2");

  // Cancel keeps the chosen language; the main window saves it all the same.
  FSetting->reject();
  // Save_Setting writes the chosen language even though the dialog was cancelled.
  w.Save_Setting();
  EXPECT_EQ(core::ReadSettings(app.path(), 10).values.language_name, "Francais");
}

TEST_F(OptionsDialog, ConnectionPageOkStoresBothTicks) {
  TFTesslareFirmWare& w = Start(10);
  FSetting->show();
  FSetting->Btn_Conn_Opz->click();
  // Started without a settings file, both boxes are off, so the update box and the Check button
  // are disabled.
  EXPECT_FALSE(FSetting->CB_Update->isEnabled());
  EXPECT_FALSE(FSetting->Btn_Check_Update->isEnabled());
  FSetting->CB_En_Con->click();
  EXPECT_TRUE(FSetting->CB_Update->isEnabled());
  FSetting->CB_Update->click();
  EXPECT_TRUE(FSetting->Btn_Check_Update->isEnabled());
  FSetting->CB_En_Con->click();  // disables the update box, its tick stays
  // OK stores internet off and update on. The timer stays off because it needs both.
  FSetting->LbButton2Click();
  EXPECT_FALSE(core::g_enable_internet);
  EXPECT_TRUE(core::g_enable_update);
  EXPECT_FALSE(w.Timer_Update->isActive());

  FSetting->show();  // back on the main page, the boxes show the flags
  EXPECT_FALSE(FSetting->P_Main->isHidden());
  EXPECT_TRUE(FSetting->Btn_Home->isHidden());
  FSetting->CB_En_Con->setChecked(true);
  FSetting->LbButton2Click();
  // Both flags are now on, so OK starts the timer.
  EXPECT_TRUE(w.Timer_Update->isActive());
}

TEST_F(OptionsDialog, CheckButtonShowsTheAnswer) {
  Start(10);
  core::g_enable_internet = core::g_enable_update = true;
  FSetting->show();
  FSetting->Btn_Conn_Opz->click();
  server.AnswerBody("VER. 1.000");
  FSetting->Btn_Check_Update->click();
  EXPECT_FALSE(FSetting->Btn_Check_Update->isEnabled());  // while the query runs
  ASSERT_TRUE(WaitFor([&] { return !FSetting->LL_Check_Update->isHidden(); }));
  EXPECT_EQ(U(FSetting->LL_Check_Update->text()), "No Update Available");
  EXPECT_TRUE(FSetting->Btn_Check_Update->isEnabled());
  FSetting->LL_Check_Update->hide();
  server.AnswerBody("VER. 1.001");
  FSetting->Btn_Check_Update->click();
  ASSERT_TRUE(WaitFor([&] { return !FSetting->LL_Check_Update->isHidden(); }));
  // The caption is UpdateAnchor(10) followed by the fixed text and the closing tag.
  EXPECT_EQ(FSetting->LL_Check_Update->caption(), core::UpdateAnchor(10) + "New Version Available. Click Here for more Details</a>");
}

}  // namespace
