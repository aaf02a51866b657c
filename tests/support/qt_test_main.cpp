// main() of the GUI test programs: one QApplication for all tests, offscreen.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/ui/focus_entry.h"
#include "platform/ui/form_font.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  platform::ui::UseFormFont();  // as the programs do
  platform::ui::InstallFocusEntry();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
