// "Set SDO Server Access" (variant 8): the objects of the gateway's own
// dictionary that other devices read and write, kept in the project's
// "SDO_Server_Access.xml".
#pragma once

#include "gateway/canopen_access_dialog.h"

class TFSet_SDO_Server_Access : public TFCanopenAccess {
  Q_OBJECT

 public:
  explicit TFSet_SDO_Server_Access(QWidget* parent = nullptr);

  QWidget* TS_SDO_Read;
  QWidget* TS_SDO_Write;
};
