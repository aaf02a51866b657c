#include <QApplication>
#include <QTimer>

#include "app/forms.h"
#include "app/main_window.h"
#include "platform/ui/app_title.h"
#include "platform/ui/focus_entry.h"
#include "platform/ui/form_font.h"
#include "platform/ui/qt_text.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(platform::ui::kAppTitle));
  platform::ui::UseFormFont();

  // The main window comes first: its create handler prepares the product code
  // and the language table that the other windows read when they are created.
  TFTesslareFirmWare main_window(platform::ui::U(QCoreApplication::applicationDirPath()));
  core::CreateForms(&main_window);
  main_window.show();
  // From the event loop's first turn, before any input: the making and
  // showing of the windows send many events and give no edit the focus (the
  // main window has none).
  QTimer::singleShot(0, &platform::ui::InstallFocusEntry);
  return QApplication::exec();
}
