// "Set PDO Access" (variant 8): the receive and transmit PDOs over the
// slaves' bytes, kept in the project's "PDO_Access.xml".
#pragma once

#include "gateway/canopen_access_dialog.h"

class TFSet_PDO_Access : public TFCanopenAccess {
  Q_OBJECT

 public:
  explicit TFSet_PDO_Access(QWidget* parent = nullptr);

  QWidget* TS_Receive_PDO;
  QWidget* TS_Transmit_PDO;
};
