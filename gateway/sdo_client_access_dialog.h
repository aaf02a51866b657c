// "Set SDO Client Access" (variant 8): the objects the gateway reads from and
// writes to other CANopen devices, kept in the project's "SDO_Client_Access.xml".
#pragma once

#include "gateway/canopen_access_dialog.h"

class TFSet_SDO_Client_Access : public TFCanopenAccess {
  Q_OBJECT

 public:
  explicit TFSet_SDO_Client_Access(QWidget* parent = nullptr);

  QWidget* TS_SDO_Read;
  QWidget* TS_SDO_Write;
};
