/*
 * Parameterized tests of gateway::Controllo_dati on the BACnet set-access tables, checked against
 * the byte counts NByte_IN (read) and NByte_OUT (write). Each case starts from one passing row per
 * table, applies an edit and compares the first failure's message. The steps run in this order:
 * Eng. Unit, then Position below the count, then Start Bit for binary kinds, then length range by
 * kind (read only), and last that the final byte stays below the count. The read table is checked
 * before the write table. A table ends at its first Data Type that is empty after trimming.
 */
#include "gateway/bacnet_set_access_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/language.h"

namespace {

namespace col = gateway::set_access_col;
using Tables = gateway::BacnetSetAccessTables;

// A read row that passes with NByte_IN 14 (bytes 10..13) and a write row that
// passes with NByte_OUT 4 (bytes 0..3).
void SetRow(platform::CellTable& t, int row, const char* kind, const char* unit, const char* position, const char* bit,
            const char* length) {
  t.SetCells(col::kDataType, row, kind);
  t.SetCells(col::kEngUnit, row, unit);
  t.SetCells(col::kPosition, row, position);
  t.SetCells(col::kStartBit, row, bit);
  t.SetCells(col::kLength, row, length);
  // Every row gets the same mnemonic; no case varies it.
  t.SetCells(col::kMnemonic, row, "M");
}

// Read row 1 spans bytes 10..13 (position 10, length 4), so it fits NByte_IN 14 with no byte to
// spare. Write row 1 spans 0..3 and fits NByte_OUT 4. Start Bit stays empty because analog kinds
// do not use it.
Tables Passing() {
  Tables tables;
  tables.Reset();
  SetRow(tables.read, 1, "Analog Input", "62", "10", "", "4");
  SetRow(tables.write, 1, "Analog Out", "62", "0", "", "4");
  return tables;
}

struct CheckCase {
  const char* name;
  // NByte_IN bounds read positions to 0..n_in-1, and n_out does the same for write.
  int32_t n_in;
  int32_t n_out;
  void (*edit)(Tables&);
  const char* message;  // empty: every row passes
};
// Lets gtest print a failing parameter by its name.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class SetAccessCheck : public testing::TestWithParam<CheckCase> {
 protected:
  // Loads the texts the messages are built from, once for the suite.
  static void SetUpTestSuite() { core::LoadDefaultTexts(); }
};

TEST_P(SetAccessCheck, FirstFailingStepDecides) {
  Tables tables = Passing();
  GetParam().edit(tables);
  // The optional failure is folded into its message, or into an empty text on a pass.
  const auto failure = gateway::Controllo_dati(tables, GetParam().n_in, GetParam().n_out);
  EXPECT_EQ(failure ? failure->Message() : std::string(), GetParam().message);
}

void Nothing(Tables&) {}

// These edit row 1 of one table; the _ROW forms replace the whole row through SetRow.
#define READ(c, text) [](Tables& t) { t.read.SetCells(col::c, 1, text); }
#define WRITE(c, text) [](Tables& t) { t.write.SetCells(col::c, 1, text); }
#define READ_ROW(kind, unit, position, bit, length) \
  [](Tables& t) { SetRow(t.read, 1, kind, unit, position, bit, length); }
#define WRITE_ROW(kind, unit, position, bit, length) \
  [](Tables& t) { SetRow(t.write, 1, kind, unit, position, bit, length); }

constexpr const char* kPasses = "";
constexpr const char* kReadUnit = "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535";
// 13 is NByte_IN 14 minus one, the last valid position.
constexpr const char* kReadPosition = "Error row 1!! [BACnet in Read] Position must be between 0 and 13";
constexpr const char* kReadBit = "Error row 1!! [BACnet in Read] Bit must be between 0 and 7";
// Reported when position plus length runs past the byte count.
constexpr const char* kReadBytes =
    "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate";
constexpr const char* kAnalogLength =
    "Error row 1!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4";
constexpr const char* kWriteBytes =
    "Error row 1!! [BACnet in Write] Too many bytes to save starting from the Position indicate";

// Read table, steps 1 to 5.
const CheckCase kReadCases[] = {
    {"Passes", 14, 4, Nothing, kPasses},
    {"EmptyTablesPass", 0, 0, [](Tables& t) { t.Reset(); }, kPasses},
    // 1: Eng. Unit 0..65535; any number, not only the picker's 0..236.
    {"Unit300", 14, 4, READ(kEngUnit, "300"), kPasses},
    {"Unit65535", 14, 4, READ(kEngUnit, "65535"), kPasses},
    {"UnitHex", 14, 4, READ(kEngUnit, "0x3E"), kPasses},
    {"Unit65536", 14, 4, READ(kEngUnit, "65536"), kReadUnit},
    {"UnitNegative", 14, 4, READ(kEngUnit, "-1"), kReadUnit},
    {"UnitEmpty", 14, 4, READ(kEngUnit, ""), kReadUnit},
    {"UnitText", 14, 4, READ(kEngUnit, "abc"), kReadUnit},
    {"UnitTrailingBlank", 14, 4, READ(kEngUnit, "62 "), kReadUnit},
    {"UnitBeforePosition", 14, 4,
     [](Tables& t) {
       t.read.SetCells(col::kEngUnit, 1, "x");
       t.read.SetCells(col::kPosition, 1, "x");
     },
     kReadUnit},
    // 2: Position 0 .. NByte_IN - 1, the limit appended.
    {"PositionEmpty", 14, 4, READ(kPosition, ""), kReadPosition},
    {"PositionText", 14, 4, READ(kPosition, "abc"), kReadPosition},
    {"PositionAtCount", 14, 4, READ(kPosition, "14"), kReadPosition},
    {"PositionNegative", 14, 4, READ(kPosition, "-1"), kReadPosition},
    {"NoInputBytes", 0, 4, Nothing, "Error row 1!! [BACnet in Read] Position must be between 0 and -1"},
    {"PositionBeforeLength", 14, 4,
     [](Tables& t) {
       t.read.SetCells(col::kPosition, 1, "20");
       t.read.SetCells(col::kLength, 1, "9");
     },
     kReadPosition},
    // 3: binary kinds: Start Bit an integer 0..7, the Length not used.
    {"BinaryLastBytePasses", 14, 4, READ_ROW("Binary Input", "95", "13", "7", "99"), kPasses},
    {"BinaryBitHex", 14, 4, READ_ROW("Binary Input", "95", "13", "0x7", ""), kPasses},
    {"BinaryNoBit", 14, 4, READ_ROW("Binary Input", "95", "0", "", "1"), kReadBit},
    {"BinaryBit8", 14, 4, READ_ROW("Binary Input", "95", "0", "8", "1"), kReadBit},
    {"BinaryBitNegative", 14, 4, READ_ROW("Binary Input", "95", "0", "-1", "1"), kReadBit},
    {"BinaryBitText", 14, 4, READ_ROW("Binary Input", "95", "0", "x", "1"), kReadBit},
    // 4: length ranges by kind (not a number counts as 0).
    {"AnalogLengthEmpty", 14, 4, READ(kLength, ""), kAnalogLength},
    {"AnalogLengthText", 14, 4, READ(kLength, "abc"), kAnalogLength},
    {"AnalogLength0", 14, 4, READ(kLength, "0"), kAnalogLength},
    {"AnalogLength5", 14, 4, READ_ROW("Analog Input", "62", "0", "", "5"), kAnalogLength},
    {"AnalogLength1", 14, 4, READ(kLength, "1"), kPasses},
    {"PositiveLength5", 14, 4, READ_ROW("Positive Integer Value", "62", "0", "", "5"),
     "Error row 1!! [BACnet in Read] Length with variable \"Positive Integer Value\" must be between 1 and 4"},
    {"LargeLength8", 14, 4, READ_ROW("Large Analog Value", "62", "6", "", "8"), kPasses},
    {"LargeLength9", 14, 4, READ_ROW("Large Analog Value", "62", "0", "", "9"),
     "Error row 1!! [BACnet in Read] Length with variable \"Large Analog Value\" must be between 1 and 8"},
    {"IntegerLength0", 14, 4, READ_ROW("Integer Value", "62", "0", "", "0"), kPasses},
    {"IntegerLengthEmpty", 14, 4, READ_ROW("Integer Value", "62", "0", "", ""), kPasses},
    {"KindsCompareExactly", 14, 4, READ_ROW("analog input", "62", "0", "", "9"), kPasses},
    // 5: the last byte below NByte_IN; a negative length never passes.
    {"EndAtCount", 13, 4, Nothing, kReadBytes},
    {"IntegerNegativeLength", 14, 4, READ_ROW("Integer Value", "62", "3", "", "-5"), kReadBytes},
    {"IntegerHugeLength", 14, 4, READ_ROW("Integer Value", "62", "3", "", "2147483647"), kReadBytes},
    {"UnknownKindTooLong", 14, 4, READ_ROW("analog input", "62", "10", "", "5"), kReadBytes},
};
INSTANTIATE_TEST_SUITE_P(Read, SetAccessCheck, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Write table, the same steps with its own texts and NByte_OUT, and no length ranges.
const CheckCase kWriteCases[] = {
    {"Unit65536", 14, 4, WRITE(kEngUnit, "65536"),
     "Error row 1!! [BACnet in Write] Eng. Unit must be between 0 and 65535"},
    {"PositionAtCount", 14, 4, WRITE(kPosition, "4"),
     "Error row 1!! [BACnet in Write] Position must be between 0 and 3"},
    {"NoOutputBytes", 14, 0, Nothing, "Error row 1!! [BACnet in Write] Position must be between 0 and -1"},
    {"BinaryNoBit", 14, 4, WRITE_ROW("Binary Out", "95", "3", "", "0"),
     "Error row 1!! [BACnet in Write] Bit must be between 0 and 7"},
    {"BinaryBit7", 14, 4, WRITE_ROW("Binary Out", "95", "3", "7", "0"), kPasses},
    {"AnalogLength0", 14, 4, WRITE(kLength, "0"), kPasses},
    {"AnalogLengthEmpty", 14, 4, WRITE(kLength, ""), kPasses},
    {"AnalogLength9", 14, 4, WRITE(kLength, "9"), kWriteBytes},
    {"LargeLength8", 14, 4, WRITE_ROW("Large Analog Value", "62", "0", "", "8"), kWriteBytes},
    {"NegativeLength", 14, 4, WRITE(kLength, "-1"), kWriteBytes},
    {"ReadBeforeWrite", 14, 4,
     [](Tables& t) {
       // Both tables fail, but the read message is the one reported.
       t.write.SetCells(col::kEngUnit, 1, "x");
       t.read.SetCells(col::kEngUnit, 1, "x");
     },
     kReadUnit},
};
INSTANTIATE_TEST_SUITE_P(Write, SetAccessCheck, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table ends at the first Data Type that is empty after trimming.
const CheckCase kEndCases[] = {
    {"RowsPastEmptyKindUnchecked", 14, 4, [](Tables& t) { SetRow(t.read, 3, "Analog Input", "x", "x", "", ""); },
     kPasses},
    {"BlankKindEnds", 14, 4,
     [](Tables& t) {
       // A Data Type of only blanks and a tab also ends the table.
       t.read.SetCells(col::kDataType, 2, " \t");
       SetRow(t.read, 3, "Analog Input", "x", "x", "", "");
     },
     kPasses},
    {"SecondRowNamed", 14, 4, [](Tables& t) { SetRow(t.read, 2, "Analog Input", "62", "0", "", "9"); },
     "Error row 2!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
};
INSTANTIATE_TEST_SUITE_P(End, SetAccessCheck, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
