/*
 * Sets up the SDO client access dialog through TFCanopenAccess with the kSdoClient file and
 * sdo_client_col::kOnChange, exposing the base's page_a and page_b as TS_SDO_Read and
 * TS_SDO_Write.
 */
#include "gateway/sdo_client_access_dialog.h"

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(QWidget* parent)
    : TFCanopenAccess(parent, gateway::CanopenFile::kSdoClient, {775, 776, 777, 778, 779, 791, 804, 805, 806, 807},
                      {834,
                       {40, 60, 55, 60, 45, 60, 78, 65, 65, 65, 65, 136},
                       {40, 60, 55, 60, 45, 57, 67, 78, 65, 65, 65, 65, 70},
                       gateway::sdo_client_col::kOnChange}),
      TS_SDO_Read(page_a),
      TS_SDO_Write(page_b) {
  setObjectName(QStringLiteral("FSet_SDO_Client_Access"));
}
