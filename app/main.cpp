#include <QApplication>

#include "app/forms.h"
#include "app/main_window.h"
#include "platform/ui/app_title.h"
#include "platform/ui/edit_focus.h"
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
  // Once the windows are made, whose making sends many events and no focus.
  platform::ui::SelectEditsOnEntry();
  main_window.show();
  return QApplication::exec();
}
