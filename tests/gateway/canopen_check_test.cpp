/*
 * Checks Controllo_dati, which validates the two tables of a PDO, SDO client or SDO server access
 * file against a PROFIBUS slave list. It returns only the first failing cell as a message. Each
 * parameter case starts from Passing tables, applies one edit through a function pointer and
 * compares the message text. Cases that break two cells therefore show which check runs first. The
 * message texts come from the default texts, which must be loaded before any check.
 */
#include "gateway/canopen_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/language.h"

namespace {

using gateway::CanopenAccessTables;
using gateway::CanopenFile;
using Tables = CanopenAccessTables;
namespace p = gateway::pdo_col;
namespace c = gateway::sdo_client_col;
namespace s = gateway::sdo_server_col;

// Builds a slave with only its address and its input and output byte counts set.
profibus::Device Slave(int32_t id, int32_t inputs, int32_t outputs) {
  profibus::Device device;
  device.ID = id;
  device.Num_Inp = inputs;
  device.Num_Out = outputs;
  return device;
}

// Slave 3 has 4 input and 10 output bytes, slave 7 no input bytes.
const std::vector<profibus::Device> kSlaves = {Slave(3, 4, 10), Slave(7, 0, 2)};

// Column 0 holds the row number, so cells[0] is a placeholder and filling starts at column 1.
void SetRow(platform::CellTable& table, int row, const std::vector<std::string>& cells) {
  for (std::size_t col = 1; col < cells.size(); ++col) table.SetCells(static_cast<int>(col), row, cells[col]);
}

// Row 1 of both tables of each file passes.
Tables Passing(CanopenFile file) {
  Tables t = Tables::Empty(file);
  switch (file) {
    case CanopenFile::kPdo:
      // Receive row: COB-ID 0x181, dimension 2, slave 3, address bytes 0 and 9, TimeOut 0. With 10
      // output bytes, receive addresses may run from 0 to 9.
      SetRow(t.sga, 1, {"", "0x181", "2", "3", "0", "9", "", "", "", "", "", "", "0", "rx"});
      // Transmit row: one address byte, 3, at the top of slave 3's input range 0 to 3, and a send
      // time of 1, the lowest allowed.
      SetRow(t.sgb, 1, {"", "0x201", "1", "3", "3", "", "", "", "", "", "", "", "1", "Y", "tx"});
      break;
    case CanopenFile::kSdoClient:
      // The read row sits at the lower limits (device 1, index 0x1000, sub-index 0, poll time 1),
      // with address 9 checked against slave 3's outputs.
      SetRow(t.sga, 1, {"", "1", "0x1000", "0", "1", "1", "3", "9", "", "", "", "read"});
      // The write row sits at the upper limits (device 127, index 0xFFFF, sub-index 255, four
      // bytes, poll time 100000000), with addresses 0 to 3 checked against the inputs.
      SetRow(t.sgb, 1, {"", "127", "0xFFFF", "255", "4", "100000000", "", "3", "0", "1", "2", "3", "write"});
      break;
    case CanopenFile::kSdoServer:
      // The server read row uses index 0x2000 and two address bytes checked against slave 3's
      // inputs, the reverse of the client's read side.
      SetRow(t.sga, 1, {"", "0x2000", "0", "2", "3", "3", "0", "", "", "in read"});
      // The server write row sits at index 0x5FFF and sub-index 255, with four address bytes of 9
      // checked against the outputs.
      SetRow(t.sgb, 1, {"", "0x5FFF", "255", "4", "3", "9", "9", "9", "9", "in write"});
      break;
  }
  return t;
}

// One case edits the passing tables of a file; the expected text is the error
// box's, empty when every row passes.
struct CheckCase {
  const char* name;
  CanopenFile file;
  // The A and B macros below yield captureless lambdas, which convert to this pointer.
  void (*edit)(Tables&);
  const char* message;
};
// Gives gtest a readable parameter in its failure output.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CanopenCheck : public testing::TestWithParam<CheckCase> {
 protected:
  static void SetUpTestSuite() { core::LoadDefaultTexts(); }
};

std::string Check(CanopenFile file, const Tables& tables, const std::vector<profibus::Device>& slaves = kSlaves) {
  const auto failure = gateway::Controllo_dati(file, tables, slaves);
  return failure ? failure->Message() : std::string();
}

TEST_P(CanopenCheck, FirstFailingStepDecides) {
  Tables tables = Passing(GetParam().file);
  GetParam().edit(tables);
  EXPECT_EQ(Check(GetParam().file, tables), GetParam().message);
}

void Nothing(Tables&) {}

// A edits row 1 of the first table (receive, read or in-read), and B edits row 1 of the second.
#define A(col, text) [](Tables& t) { t.sga.SetCells(col, 1, text); }
#define B(col, text) [](Tables& t) { t.sgb.SetCells(col, 1, text); }

constexpr CanopenFile kPdo = CanopenFile::kPdo;
constexpr CanopenFile kClient = CanopenFile::kSdoClient;
constexpr CanopenFile kServer = CanopenFile::kSdoServer;
constexpr const char* kPasses = "";
constexpr const char* kRxCobId = "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF";

// COB-ID accepts decimal, hex with a 0x or $ prefix, and leading blanks. It rejects bare hex,
// trailing blanks and anything above 0x7FF, and 0xFFFFFFFF is not taken as -1. Receive addresses
// are bounded by the slave's output bytes and transmit addresses by its input bytes, so slave 7,
// with no inputs, leaves a range of 0 to -1.
const CheckCase kPdoCases[] = {
    {"PassesAsFilled", kPdo, Nothing, kPasses},
    {"CobId2047", kPdo, A(p::kCobId, "2047"), kPasses},
    {"CobIdHex7FF", kPdo, A(p::kCobId, "0x7FF"), kPasses},
    {"CobIdDollar", kPdo, A(p::kCobId, "$7ff"), kPasses},
    {"CobIdLeadingBlank", kPdo, A(p::kCobId, " 5"), kPasses},
    {"CobIdZero", kPdo, A(p::kCobId, "0"), kPasses},
    {"CobId0x800", kPdo, A(p::kCobId, "0x800"), kRxCobId},
    {"CobId2048", kPdo, A(p::kCobId, "2048"), kRxCobId},
    {"CobIdNoPrefix", kPdo, A(p::kCobId, "7FF"), kRxCobId},
    {"CobIdTrailingBlank", kPdo, A(p::kCobId, "5 "), kRxCobId},
    {"CobIdBitPattern", kPdo, A(p::kCobId, "0xFFFFFFFF"), kRxCobId},
    {"TxCobId", kPdo, B(p::kCobId, "-1"), "Error row 1!! [Transmit PDO] COB-ID must be between 0x000 and 0x7FF"},
    {"Dimension0", kPdo, A(p::kDimension, "0"), "Error row 1!! [Receive PDO] Dimension must be between 1 and 8"},
    {"Dimension9", kPdo, B(p::kDimension, "9"), "Error row 1!! [Transmit PDO] Dimension must be between 1 and 8"},
    {"NoSuchSlave", kPdo, A(p::kProfibusId, "9"),
     "Error row 1!! [Receive PDO] The PROFIBUS ID is not an available slave"},
    {"SlaveNotANumber", kPdo, B(p::kProfibusId, "x"),
     "Error row 1!! [Transmit PDO] The PROFIBUS ID is not an available slave"},
    {"ReceiveByOutputs", kPdo, A(p::kAddress1, "10"),
     "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 9"},
    {"NegativeAddress", kPdo, A(p::kAddress1 + 1, "-1"),
     "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 9"},
    {"AddressesPastDimensionUnchecked", kPdo, A(p::kAddress1 + 2, "x"), kPasses},
    {"AddressesUpToDimension", kPdo,
     [](Tables& t) {
       // Dimension 8 needs all eight bytes: bytes 1 to 7 are valid, so the blank byte 8 fails.
       t.sga.SetCells(p::kDimension, 1, "8");
       for (int k = 0; k < 7; ++k) t.sga.SetCells(p::kAddress1 + k, 1, "9");
     },
     "Error row 1!! [Receive PDO] Address Byte8 must be between 0 and 9"},
    {"TransmitByInputs", kPdo, B(p::kAddress1, "4"),
     "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 3"},
    {"SlaveWithoutInputs", kPdo, B(p::kProfibusId, "7"),
     "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and -1"},
    {"AddressBeforeTime", kPdo,
     [](Tables& t) {
       // Both the address and TimeOut are bad, and the address message wins, so address bytes are
       // checked before the time.
       t.sga.SetCells(p::kAddress1, 1, "10");
       t.sga.SetCells(p::kTime, 1, "x");
     },
     "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 9"},
    {"TimeOutTop", kPdo, A(p::kTime, "100000000"), kPasses},
    {"TimeOutAboveTop", kPdo, A(p::kTime, "100000001"),
     "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000"},
    {"SendTimeZero", kPdo, B(p::kTime, "0"), "Error row 1!! [Transmit PDO] Send Time must be between 1 and 100000000"},
    {"OnChangeAndMnemonicUnchecked", kPdo,
     [](Tables& t) {
       // Neither On Change nor the transmit mnemonic is validated.
       t.sgb.SetCells(p::kOnChange, 1, "?");
       t.sgb.SetCells(p::kTransmitMnemonic, 1, "");
     },
     kPasses},
    {"ReceiveBeforeTransmit", kPdo,
     [](Tables& t) {
       // There is a broken cell in each table, and the receive message wins, so the whole first
       // table is checked before the second.
       t.sgb.SetCells(p::kCobId, 1, "x");
       t.sga.SetCells(p::kTime, 1, "x");
     },
     "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000"},
    {"RowNumberShown", kPdo,
     [](Tables& t) {
       // Row 2 is valid except for TimeOut -1, and the message names row 2.
       SetRow(t.sga, 2, {"", "1", "1", "3", "0", "", "", "", "", "", "", "", "-1"});
     },
     "Error row 2!! [Receive PDO] TimeOut must be between 0 and 100000000"},
    {"RowsPastBlankKeyUnchecked", kPdo,
     [](Tables& t) {
       // A whitespace-only COB-ID ends the table, so the garbage in row 2's other cells and in row
       // 3 is never checked.
       t.sga.SetCells(p::kCobId, 2, " \t");
       t.sga.SetCells(p::kDimension, 2, "garbage");
       t.sga.SetCells(p::kCobId, 3, "garbage");
     },
     kPasses},
};

// Client limits: device 1 to 127, index 0x1000 to 0xFFFF (decimal too), sub-index up to 255, N
// Byte 1, 2 or 4, and poll time 1 to 100000000. N Byte sets how many address bytes are checked.
const CheckCase kClientCases[] = {
    {"PassesAsFilled", kClient, Nothing, kPasses},
    {"DeviceId0", kClient, A(c::kDeviceId, "0"), "Error row 1!! [SDO Read] Device ID must be between 1 and 127"},
    {"DeviceId128", kClient, B(c::kDeviceId, "128"), "Error row 1!! [SDO Write] Device ID must be between 1 and 127"},
    {"Index0FFF", kClient, A(c::kIndex, "0x0FFF"), "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
    {"Index10000", kClient, B(c::kIndex, "0x10000"),
     "Error row 1!! [SDO Write] Index must be between 0x1000 and 0xFFFF"},
    {"IndexDecimal", kClient, A(c::kIndex, "65535"), kPasses},
    {"SubIndex256", kClient, A(c::kSubIndex, "256"), "Error row 1!! [SDO Read] SubIndex must be between 0x00 and 0xFF"},
    {"NByte3", kClient, B(c::kNByte, "3"), "Error row 1!! [SDO Write] N Byte must be 1 or 2 or 4"},
    {"PollTime0", kClient, A(c::kPollTime, "0"), "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"},
    {"PollTimeBeforeSlave", kClient,
     [](Tables& t) {
       // Poll time and slave are both bad, and the poll-time message shows that check runs first.
       t.sga.SetCells(c::kPollTime, 1, "0");
       t.sga.SetCells(c::kReadProfibusId, 1, "9");
     },
     "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"},
    {"NoSuchSlave", kClient, B(c::kWriteProfibusId, "9"),
     "Error row 1!! [SDO Write] The PROFIBUS ID is not an available slave"},
    {"OnChangeColumnIsNoSlave", kClient, B(c::kOnChange, "3"), kPasses},
    {"NByte1ChecksByte1Only", kClient, A(c::kReadAddress1 + 1, "x"), kPasses},
    {"NByte2ChecksByte2", kClient,
     [](Tables& t) {
       // With N Byte 2, an out-of-range byte 2 fails before the garbage in byte 3 matters.
       t.sga.SetCells(c::kNByte, 1, "2");
       t.sga.SetCells(c::kReadAddress1 + 1, 1, "10");
       t.sga.SetCells(c::kReadAddress1 + 2, 1, "x");
     },
     "Error row 1!! [SDO Read] Address Byte2 must be between 0 and 9"},
    {"NByte2SkipsByte3", kClient,
     [](Tables& t) {
       // With a valid byte 2 the row passes, so byte 3 is ignored when N Byte is 2.
       t.sga.SetCells(c::kNByte, 1, "2");
       t.sga.SetCells(c::kReadAddress1 + 1, 1, "0");
       t.sga.SetCells(c::kReadAddress1 + 2, 1, "x");
     },
     kPasses},
    {"NByte4ChecksByte4", kClient, B(c::kWriteAddress1 + 3, "4"),
     "Error row 1!! [SDO Write] Address Byte4 must be between 0 and 3"},
    {"ReadByOutputs", kClient, A(c::kReadAddress1, "10"),
     "Error row 1!! [SDO Read] Address Byte1 must be between 0 and 9"},
    {"WriteByInputs", kClient, B(c::kWriteAddress1, "5"),
     "Error row 1!! [SDO Write] Address Byte1 must be between 0 and 3"},
};

// Server indexes run from 0x2000 to 0x5FFF; the server's read side goes by input bytes and its
// write side by output bytes.
const CheckCase kServerCases[] = {
    {"PassesAsFilled", kServer, Nothing, kPasses},
    {"Index1FFF", kServer, A(s::kIndex, "0x1FFF"),
     "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
    {"Index6000", kServer, B(s::kIndex, "0x6000"),
     "Error row 1!! [SDO in Write] Index must be between 0x2000 and 0x5FFF"},
    {"IndexDecimal", kServer, A(s::kIndex, "8192"), kPasses},
    {"SubIndex256", kServer, B(s::kSubIndex, "256"),
     "Error row 1!! [SDO in Write] SubIndex must be between 0x00 and 0xFF"},
    {"NByte0", kServer, A(s::kNByte, "0"), "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4"},
    {"NoSuchSlave", kServer, A(s::kProfibusId, "9"),
     "Error row 1!! [SDO in Read] The PROFIBUS ID is not an available slave"},
    {"ReadByInputs", kServer, A(s::kAddress1, "4"),
     "Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 3"},
    {"ReadByte2", kServer, A(s::kAddress1 + 1, "4"),
     "Error row 1!! [SDO in Read] Address Byte2 must be between 0 and 3"},
    {"WriteByOutputs", kServer, B(s::kAddress1, "10"),
     "Error row 1!! [SDO in Write] Address Byte1 must be between 0 and 9"},
    {"WriteByte3", kServer, B(s::kAddress1 + 2, "x"),
     "Error row 1!! [SDO in Write] Address Byte3 must be between 0 and 9"},
};

// The case name becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Pdo, CanopenCheck, testing::ValuesIn(kPdoCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SdoClient, CanopenCheck, testing::ValuesIn(kClientCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SdoServer, CanopenCheck, testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With two slaves of one address the last of the list counts; with none
// every row fails the slave check.
TEST(CanopenCheckSlaves, LastMatchCountsAndNoListFailsEveryRow) {
  core::LoadDefaultTexts();
  Tables tables = Passing(kPdo);
  // Two slaves share address 3, and the last one counts. Its 10 output bytes let address 9 pass;
  // in the reversed list the last slave has 2 outputs, so the range shrinks to 0 to 1.
  EXPECT_EQ(Check(kPdo, tables, {Slave(3, 4, 2), Slave(3, 4, 10)}), "");
  EXPECT_EQ(Check(kPdo, tables, {Slave(3, 4, 10), Slave(3, 4, 2)}),
            "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 1");
  EXPECT_EQ(Check(kServer, Passing(kServer), {}),
            "Error row 1!! [SDO in Read] The PROFIBUS ID is not an available slave");
  // One slave with 2 input and 8 output bytes, Add Byte1 5: the direction decides.
  const std::vector<profibus::Device> one = {Slave(3, 2, 8)};
  Tables client = Passing(kClient);
  client.sga.SetCells(c::kReadAddress1, 1, "5");
  // Empties the write table so only the read row is checked.
  client.sgb = Tables::Empty(kClient).sgb;
  // Client reads go by the slave's 8 output bytes, so address 5 passes.
  EXPECT_EQ(Check(kClient, client, one), "");
  Tables server = Passing(kServer);
  server.sga.SetCells(s::kAddress1, 1, "5");
  // N Byte 1 limits the check to byte 1. Server reads go by the 2 input bytes, so address 5 fails.
  server.sga.SetCells(s::kNByte, 1, "1");
  EXPECT_EQ(Check(kServer, server, one), "Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 1");
}

}  // namespace
