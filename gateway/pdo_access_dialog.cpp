/*
 * Sets up the PDO access dialog through TFCanopenAccess with the kPdo file and pdo_col::kOnChange,
 * exposing the base's page_a and page_b as its receive and transmit pages.
 */
#include "gateway/pdo_access_dialog.h"

TFSet_PDO_Access::TFSet_PDO_Access(QWidget* parent)
    : TFCanopenAccess(parent, gateway::CanopenFile::kPdo, {713, 714, 715, 716, 717, 731, 746, 747, 748, 749},
                      {834,
                       {40, 60, 65, 78, 45, 45, 45, 45, 45, 45, 45, 45, 65, 130},
                       {40, 60, 65, 78, 45, 45, 45, 45, 45, 45, 45, 45, 65, 66, 64},
                       gateway::pdo_col::kOnChange}),
      TS_Receive_PDO(page_a),
      TS_Transmit_PDO(page_b) {
  setObjectName(QStringLiteral("FSet_PDO_Access"));
}
