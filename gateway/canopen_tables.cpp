/*
 * Maps each file kind to its layout and builds the file's two empty grids.
 */
#include "gateway/canopen_tables.h"

namespace gateway {

const CanopenFileLayout& LayoutOf(CanopenFile file) {
  switch (file) {
    case CanopenFile::kPdo:
      return kPdoFileSpec;
    case CanopenFile::kSdoClient:
      return kSdoClientFileSpec;
    case CanopenFile::kSdoServer:
      // kSdoServer, and any value outside the enum, ends at the server layout.
      break;
  }
  return kSdoServerFileSpec;
}

CanopenAccessTables CanopenAccessTables::Empty(CanopenFile file) {
  const CanopenFileLayout& shape = LayoutOf(file);
  // rows + 1 makes room for the header row, e.g. 31 rows for each PDO grid.
  CanopenAccessTables tables{
      platform::CellTable(static_cast<int>(shape.sections[0].attributes.size()), shape.rows + 1),
      platform::CellTable(static_cast<int>(shape.sections[1].attributes.size()), shape.rows + 1)};
  tables.sga.Reset();
  tables.sgb.Reset();
  return tables;
}

}  // namespace gateway
