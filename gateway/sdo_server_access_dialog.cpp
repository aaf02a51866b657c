/*
 * Sets up the SDO server dialog through TFCanopenAccess with the kSdoServer file, two identical
 * lists, and 0 where the other dialogs pass an on-change constant.
 */
#include "gateway/sdo_server_access_dialog.h"

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(QWidget* parent)
    : TFCanopenAccess(parent, gateway::CanopenFile::kSdoServer, {829, 830, 831, 832, 833, 843, 853, 854, 855, 856},
                      {749, {40, 65, 61, 55, 78, 65, 65, 65, 65, 150}, {40, 65, 61, 55, 78, 65, 65, 65, 65, 150}, 0}),
      TS_SDO_Read(page_a),
      TS_SDO_Write(page_b) {
  setObjectName(QStringLiteral("FSet_SDO_Server_Access"));
}
