// CAN_48102_Update: creates the window and runs the message loop.
#include <QApplication>

#include <string>
#include <vector>

#include "can_updater/command_line.h"
#include "can_updater/updater_window.h"
#include "platform/ui/focus_entry.h"
#include "platform/ui/form_font.h"
#include "platform/ui/qt_text.h"

#ifdef TESSLAR_UPDATER_TEST_TIMING
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// Test builds only: the end-to-end test shortens every pause by this factor,
// leaving the command line as the configurator builds it and the waits'
// bounds as they are.
double TestTimeScale() {
  const char* text = std::getenv("TESSLAR_CAN_TIME_SCALE");
  if (text == nullptr) return 1.0;
  double factor = 1.0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, factor);
  if (error != std::errc() || at != end || !(factor >= 0.001 && factor <= 1.0)) return 1.0;
  return factor;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  // The eight arguments as they came; Qt is not given them, so none of them
  // is taken for one of its own options.
  const std::vector<std::string> args = argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                                                 : std::vector<std::string>();
  static char program_name[] = "CAN_48102_Update";
  int qt_argc = 1;
  char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : program_name, nullptr};
  QApplication app(qt_argc, qt_argv);
  platform::ui::UseFormFont();

  can_updater::Timing timing;
  can_updater::SequenceTiming sequence;
#ifdef TESSLAR_UPDATER_TEST_TIMING
  if (const double factor = TestTimeScale(); factor != 1.0) {
    timing = timing.Shortened(factor);
    sequence = sequence.Scaled(factor);
  }
#endif
  can_updater::UpdaterSettings settings;
  settings.program_dir = platform::ui::PathOf(QCoreApplication::applicationDirPath());

  TFMain FMain(can_updater::ParseCommandLine(args), settings, timing, sequence);
  // Once the windows are made, whose making sends many events and no focus.
  platform::ui::InstallFocusEntry();
  FMain.show();
  return app.exec();
}
