// The parts the Ethernet and CAN update wizards share: the options page and
// the bottom panel with Update, Next and Cancel.
#pragma once

#include <tuple>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace core {

// The options label and the four option boxes (firmware, its read-back,
// configuration, its read-back), all ticked.
std::tuple<QLabel*, QCheckBox*, QCheckBox*, QCheckBox*, QCheckBox*> AddUpdateOptions(QWidget* page);

// The bottom panel and its Update, Next and Cancel buttons.
std::tuple<QFrame*, QPushButton*, QPushButton*, QPushButton*> AddWizardButtons(QWidget* dialog, int width, int height,
                                                                               int buttons_height);

}  // namespace core
