#include "app/update_wizard_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/title_panel.h"

namespace core {

std::tuple<QLabel*, QCheckBox*, QCheckBox*, QCheckBox*, QCheckBox*> AddUpdateOptions(QWidget* page) {
  QLabel* label = platform::ui::NewLabel(page, 12, 8);
  const auto box = [page](int left, int top, int width) {
    auto* check = new QCheckBox(page);
    check->setGeometry(left, top, width, 20);
    check->setChecked(true);  // every option is on by default
    return check;
  };
  QCheckBox* firmware = box(24, 30, 300);
  QCheckBox* read_firmware = box(48, 52, 276);
  QCheckBox* configuration = box(24, 78, 300);
  QCheckBox* read_configuration = box(48, 100, 276);
  return {label, firmware, read_firmware, configuration, read_configuration};
}

std::tuple<QFrame*, QPushButton*, QPushButton*, QPushButton*> AddWizardButtons(QWidget* dialog, int width, int height,
                                                                               int buttons_height) {
  auto* panel = new QFrame(dialog);
  panel->setGeometry(0, height - buttons_height, width, buttons_height);
  auto* update = new QPushButton(panel);
  update->setGeometry(12, 7, 180, 26);
  auto* next = new QPushButton(panel);
  next->setGeometry(width - 2 * 90 - 24, 7, 90, 26);
  auto* cancel = new QPushButton(panel);
  cancel->setGeometry(width - 90 - 12, 7, 90, 26);
  return {panel, update, next, cancel};
}

}  // namespace core
