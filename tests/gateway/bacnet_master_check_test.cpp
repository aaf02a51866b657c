/*
 * Parameterized tests of gateway::Controllo_dati on the BACnet master read and write tables. Each
 * case starts from two passing rows per table, applies its edit lambda, checks under one BACnet
 * type (0 IP, 1 MS/TP, 2 PTP) and compares the reported message with the expected text. Only the
 * first failure is reported. Cases that break two cells therefore also pin the order of the steps:
 * columns left to right, and the whole read table before the write table. The default texts are
 * loaded once per suite, since the messages are compared in that language. Plain tests further
 * down cover Check_IP_Address and Str_Hint_Read.
 */
#include "gateway/bacnet_master_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bacnet_master_test_tables.h"
#include "core/language.h"

namespace {

namespace rc = gateway::read_col;
namespace wc = gateway::write_col;
using gateway::BacnetMasterTables;
using Tables = BacnetMasterTables;

// One case edits the passing tables (two rows each) under a BACnet type; the
// expected text is the error box's, empty when every row passes.
struct CheckCase {
  // Used by PrintTo and as the gtest name suffix, so it must be a valid identifier and unique
  // within its suite.
  const char* name;
  // BACnet type passed to Controllo_dati. It decides how the address column is read and which
  // column ends a table.
  int type;
  // A plain function pointer, so the READ/WRITE macros and the inline edits must be captureless
  // lambdas, which convert to it.
  void (*edit)(Tables&);
  // Expected Message() text; kPasses (empty) means the check must return no failure.
  const char* message;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Folds the optional failure into a string, so "no failure" compares equal to kPasses.
std::string Check(const Tables& tables, int type) {
  const auto failure = gateway::Controllo_dati(tables, type);
  return failure ? failure->Message() : std::string();
}

class BacnetMasterCheck : public testing::TestWithParam<CheckCase> {
 protected:
  // Loads the texts the messages are built from once for the whole suite, before any case runs.
  static void SetUpTestSuite() { core::LoadDefaultTexts(); }
};

TEST_P(BacnetMasterCheck, FirstFailingStepDecides) {
  // Two rows, so cases can name row 2 and test where a table ends.
  Tables tables = bacnet_master_test::Passing(2);
  GetParam().edit(tables);
  EXPECT_EQ(Check(tables, GetParam().type), GetParam().message);
}

// The baseline edit: it leaves the passing tables untouched.
void Nothing(Tables&) {}

// Edits row 1 of the read table only, by read_col name. Row 2 keeps its passing values.
#define READ(col, text) [](Tables& t) { t.read.SetCells(rc::col, 1, text); }
#define WRITE(col, text) [](Tables& t) { t.write.SetCells(wc::col, 1, text); }

// Empty text: Check returns this when no row fails.
constexpr const char* kPasses = "";
// Rows count from 1, the same numbering SetCells uses.
constexpr const char* kReadIp = "Error in Read, row 1!! IP Address is not correct";
constexpr const char* kWriteIp = "Error in Write, row 1!! IP Address is not correct";

// Read table, steps 1 to 7.
const CheckCase kReadCases[] = {
    {"TypesPassAsFilled", 0, Nothing, kPasses},
    {"MstpPasses", 1, [](Tables& t) { t.read.SetCells(1, 1, "0"); t.read.SetCells(1, 2, "254");
                                      // Under MS/TP the address column holds slave IDs, so the
                                      // passing IP addresses would fail. Read gets 0 and 254, the
                                      // two ends of the accepted 0..254 range, and write gets 7 in
                                      // both rows.
                                      t.write.SetCells(1, 1, "7"); t.write.SetCells(1, 2, "7"); }, kPasses},
    {"IpTrimmed", 0, READ(kAddress, " 10.0.0.1\t"), kPasses},
    {"IpLowest", 0, READ(kAddress, "0.0.0.0"), kPasses},
    {"IpPart256", 0, READ(kAddress, "256.1.1.1"), kReadIp},
    {"IpThreeParts", 0, READ(kAddress, "1.2.3"), kReadIp},
    {"IpFiveParts", 0, READ(kAddress, "1.2.3.4.5"), kReadIp},
    {"IpEmptyPart", 0, READ(kAddress, "1..3.4"), kReadIp},
    {"IpHexPart", 0, READ(kAddress, "0x0A.1.2.3"), kReadIp},
    {"IpSign", 0, READ(kAddress, "+1.2.3.4"), kReadIp},
    {"IpInnerBlank", 0, READ(kAddress, "1. 2.3.4"), kReadIp},
    {"IpFourDigits", 0, READ(kAddress, "1.2.3.0004"), kReadIp},
    {"SlaveId255", 1, READ(kAddress, "255"), "Error in Read, row 1!! Slave ID must be between 0 and 254"},
    {"SlaveIdNotANumber", 1, READ(kAddress, "1.2.3.4"), "Error in Read, row 1!! Slave ID must be between 0 and 254"},
    {"PtpChecksNoAddress", 2, READ(kAddress, "garbage"), kPasses},
    {"ObjectTrimmedAnyCase", 0, READ(kObjectType, " analog INPUT "), kPasses},
    {"ObjectProprietary128", 0, READ(kObjectType, "128"), kPasses},
    {"ObjectProprietary1023", 0, READ(kObjectType, "1023"), kPasses},
    {"Object127", 0, READ(kObjectType, "127"),
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"Object1024", 0, READ(kObjectType, "1024"),
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"ObjectUnknown", 0, READ(kObjectType, "Analog Value"),
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"Instance65535", 0, READ(kInstance, "65535"), kPasses},
    {"InstanceHex", 0, READ(kInstance, "0xFFFF"), kPasses},
    {"Instance65536", 0, READ(kInstance, "65536"), "Error in Read, row 1!! Instance must be between 0 and 655535"},
    {"InstanceEmpty", 0, READ(kInstance, ""), "Error in Read, row 1!! Instance must be between 0 and 655535"},
    {"InstanceTrailingBlank", 0, READ(kInstance, "5 "),
     "Error in Read, row 1!! Instance must be between 0 and 655535"},
    {"UnitsOfBinaryInput", 0, [](Tables& t) { t.read.SetCells(2, 1, "Binary Input"); t.read.SetCells(4, 1, "Units (117)"); },
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"UnitsOfAnalogInput", 0, READ(kProperty, "Units (117)"), kPasses},
    {"ScaleOfAccumulator", 0, [](Tables& t) { t.read.SetCells(2, 1, "Accumulator"); t.read.SetCells(4, 1, "Scale (187)"); },
     kPasses},
    {"ScaleOfAnalogInput", 0, READ(kProperty, "Scale (187)"),
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"PolarityOfBinaryOutput", 0,
     [](Tables& t) { t.read.SetCells(2, 1, "Binary Output"); t.read.SetCells(4, 1, "polarity (84)"); }, kPasses},
    {"StatesOfAnalogInput", 0, READ(kProperty, "Number of States (74)"),
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"Property512", 0, READ(kProperty, "512"), kPasses},
    {"Property4184303", 0, READ(kProperty, "4184303"), kPasses},
    {"Property511", 0, READ(kProperty, "511"),
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"Property4184304", 0, READ(kProperty, "4184304"),
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"NByte255", 0, READ(kNumByte, "255"), kPasses},
    {"NByte256", 0, READ(kNumByte, "256"), "Error in Read, row 1!! NByte must be between 0 and 255"},
    {"NByteNotAgainstHint", 0, READ(kNumByte, "0"), kPasses},
    {"PollTimeTop", 0, READ(kPollTime, "100000000"), kPasses},
    {"PollTimeOver", 0, READ(kPollTime, "100000001"),
     "Error in Read, row 1!! Poll Time must be between 0 and 100000000 ms"},
    {"MaxErrOver", 0, READ(kMaxError, "65536"), "Error in Read, row 1!! Max Err must be between 0 and 655535"},
    {"PositionStartBitMnemonicFree", 0,
     [](Tables& t) { t.read.SetCells(8, 1, "x"); t.read.SetCells(9, 1, "9"); t.read.SetCells(10, 1, ""); }, kPasses},
    {"ObjectBeforeInstance", 0, [](Tables& t) { t.read.SetCells(2, 1, "x"); t.read.SetCells(3, 1, "x"); },
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"SecondRowNamed", 0, [](Tables& t) { t.read.SetCells(rc::kMaxError, 2, "-1"); },
     "Error in Read, row 2!! Max Err must be between 0 and 655535"},
    {"ReadBeforeWrite", 0, [](Tables& t) { t.write.SetCells(1, 1, "x"); t.read.SetCells(7, 2, "x"); },
     "Error in Read, row 2!! Max Err must be between 0 and 655535"},
    {"RowPastEndUnchecked", 0, [](Tables& t) { t.read.SetCells(1, 2, " "); t.read.SetCells(3, 2, "x");
                                               // A blank address ends the read table under IP at
                                               // row 2. The bad instance in row 2 and the garbage
                                               // in row 3 are therefore never checked.
                                               t.read.SetCells(1, 3, "garbage"); }, kPasses},
    {"PtpEndsAtObjectType", 2, [](Tables& t) { t.read.SetCells(2, 2, ""); t.read.SetCells(3, 2, "x");
                                               // Under PTP an Object Type that is empty after
                                               // trimming ends the table. Read row 2 and write row
                                               // 1 end their tables, so the "x" cells after them
                                               // pass unchecked.
                                               t.write.SetCells(2, 1, "\t"); t.write.SetCells(4, 1, "x"); }, kPasses},
};
// Names come from CheckCase::name. The Read and Write prefixes keep repeated names such as
// IpThreeParts and Object1024 apart.
INSTANTIATE_TEST_SUITE_P(Read, BacnetMasterCheck, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Write table, steps 1 to 9.
const CheckCase kWriteCases[] = {
    {"IpThreeParts", 0, WRITE(kAddress, "1.2.3"), kWriteIp},
    {"SlaveId255", 1, [](Tables& t) { t.read.SetCells(1, 1, "1"); t.read.SetCells(1, 2, "1");
                                      // The read rows become slave IDs so the read table passes
                                      // under MS/TP. Row 1 of the write table is then the first
                                      // failure, since 255 is just over 254.
                                      t.write.SetCells(1, 1, "255"); },
     "Error in Write, row 1!! Slave ID must be between 0 and 254"},
    {"ReadOnlyObject", 0, WRITE(kObjectType, "Analog Input"),
     "Error in Write, row 1!! Object Type is not correct. Select one from the list"},
    {"ObjectProprietary", 0, [](Tables& t) { t.write.SetCells(2, 1, "200"); t.write.SetCells(3, 1, ""); }, kPasses},
    {"Object1024", 0, WRITE(kObjectType, "1024"),
     "Error in Write, row 1!! Object Type is not correct. Select one from the list"},
    {"Instance65536", 0, WRITE(kInstance, "65536"), "Error in Write, row 1!! Instance must be between 0 and 655535"},
    {"ReadOnlyProperty", 0, WRITE(kProperty, "Units (117)"),
     "Error in Write, row 1!! Property is not correct. Select one from the list"},
    {"Property4184304", 0, WRITE(kProperty, "4184304"),
     "Error in Write, row 1!! Property is not correct. Select one from the list"},
    {"ProprietaryPropertyAnyType", 0, [](Tables& t) { t.write.SetCells(5, 1, "512"); t.write.SetCells(3, 1, "Double");
                                                      // A proprietary property number (512 and up) skips
                                                      // the data-type match, so Double with NByte 8 passes
                                                      // on an Analog Output.
                                                      t.write.SetCells(7, 1, "8"); }, kPasses},
    {"AnalogOutputDouble", 0, WRITE(kDataType, "Double"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Real"},
    {"DataTypeTrimmedAnyCase", 0, WRITE(kDataType, " REAL "), kPasses},
    {"BinaryOutputNeedsEnumerated", 0, WRITE(kObjectType, "Binary Output"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Enumerated"},
    {"MultiStateNeedsUnsigned", 0, WRITE(kObjectType, "Multi-State Output"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Unsigned Int"},
    {"PositiveIntegerNeedsUnsigned", 0, WRITE(kObjectType, "Positive Integer Value"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Unsigned Int"},
    {"IntegerNeedsSigned", 0, WRITE(kObjectType, "Integer Value"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Signed Int"},
    {"LargeAnalogNeedsDouble", 0, WRITE(kObjectType, "Large Analog Value"),
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Double"},
    {"Priority4", 0, WRITE(kPriority, "4"), "Error in Write, row 1!! Priority must be between 0 and 3"},
    {"PriorityBeforeNByte", 0, [](Tables& t) { t.write.SetCells(6, 1, "x"); t.write.SetCells(7, 1, "x"); },
     "Error in Write, row 1!! Priority must be between 0 and 3"},
    {"BooleanNByte2", 0, [](Tables& t) { t.write.SetCells(2, 1, "300"); t.write.SetCells(3, 1, "Boolean");
                                         // Object 300 is proprietary, so the data type is not
                                         // matched to it. The check reaches the NByte limit for
                                         // Boolean, 0..1, and 2 fails.
                                         t.write.SetCells(7, 1, "2"); },
     "Error in Write, row 1!! NByte must be between 0 and 1"},
    {"NullNByte1", 0, [](Tables& t) { t.write.SetCells(2, 1, "300"); t.write.SetCells(3, 1, "Null");
                                      // Null allows no bytes, so even an NByte of 1 is over the
                                      // 0..0 range.
                                      t.write.SetCells(7, 1, "1"); },
     "Error in Write, row 1!! NByte must be between 0 and 0"},
    {"DoubleNByte9", 0, [](Tables& t) { t.write.SetCells(2, 1, "Large Analog Value"); t.write.SetCells(3, 1, "Double");
                                        // Large Analog Value with Double allows up to 8 bytes, so
                                        // 9 fails.
                                        t.write.SetCells(7, 1, "9"); },
     "Error in Write, row 1!! NByte must be between 0 and 8"},
    {"CharacterStringNByte255", 0, [](Tables& t) { t.write.SetCells(2, 1, "300"); t.write.SetCells(3, 1, "Character String");
                                                   // Character String allows the full 0..255, so 255
                                                   // passes.
                                                   t.write.SetCells(7, 1, "255"); }, kPasses},
    {"NoDataTypeNByte256", 0, [](Tables& t) { t.write.SetCells(2, 1, "300"); t.write.SetCells(3, 1, "");
                                              // With no data type the limit falls back to 0..255,
                                              // so 256 fails.
                                              t.write.SetCells(7, 1, "256"); },
     "Error in Write, row 1!! NByte must be between 0 and 255"},
    {"RealNByte5", 0, WRITE(kNumByte, "5"), "Error in Write, row 1!! NByte must be between 0 and 4"},
    {"PollTimeWithoutTimer", 0, [](Tables& t) { t.write.SetCells(9, 1, "N"); t.write.SetCells(10, 1, "200000000"); },
     kPasses},
    {"PollTimeEmptyTimer", 0, [](Tables& t) { t.write.SetCells(9, 1, ""); t.write.SetCells(10, 1, "x"); }, kPasses},
    {"PollTimeTimer", 0, WRITE(kPollTime, "200000000"),
     "Error in Write, row 1!! Poll Time must be between 0 and 100000000"},
    {"PollTimeLowerCaseTimer", 0, [](Tables& t) { t.write.SetCells(9, 1, "y"); t.write.SetCells(10, 1, "-1"); },
     "Error in Write, row 1!! Poll Time must be between 0 and 100000000"},
    {"ChangeNotChecked", 0, WRITE(kOnChange, "maybe"), kPasses},
    {"MaxErrOver", 0, WRITE(kMaxError, "65536"), "Error in Write, row 1!! Max Err must be between 0 and 655535"},
};
// The write cases keep the read table passing, so each message comes from the write step under
// test.
INSTANTIATE_TEST_SUITE_P(Write, BacnetMasterCheck, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

#undef READ
#undef WRITE

TEST(BacnetMasterCodes, IpAddressParts) {
  for (const char* good : {"0.0.0.0", "255.255.255.255", "001.02.3.4", " 1.2.3.4 "}) {
    EXPECT_TRUE(gateway::Check_IP_Address(good)) << good;
  }
  for (const char* bad : {"", " ", "1.2.3.", ".1.2.3", "1.2.3.4.", "1.2.3.-0", "1.2.3.4 5", "1.2.3.256"}) {
    EXPECT_FALSE(gateway::Check_IP_Address(bad)) << bad;
  }
}

// Str_Hint_Read gives the expected byte count for the NByte column from the object and property
// texts. The match ignores case and surrounding blanks, as the lower-case row shows. The text is
// empty for proprietary numbers, for a property the object does not have, and for a blank object
// or property.
TEST(BacnetMasterCodes, ReadHintIsTheExpectedByteCount) {
  struct HintCase {
    const char* object;
    const char* property;
    const char* hint;
  };
  const HintCase cases[] = {
      {"Analog Input", "Units (117)", "4"},
      {"Accumulator", "Scale (187)", "1"},
      {"Accumulator", "PreScale (185)", "5"},
      {"Analog Input", "Object Type (79)", "2"},
      {"Large Analog Value", "Present Value (85)", "8"},
      {"Binary Input", "Present Value (85)", "1"},
      {"positive integer value", " present value (85) ", "4"},
      {"300", "Present Value (85)", ""},  // proprietary object
      {"Analog Input", "600", ""},        // proprietary property
      {"Binary Input", "Units (117)", ""},
      {" ", "Units (117)", ""},
      {"Analog Input", "", ""},
  };
  for (const HintCase& c : cases) {
    EXPECT_EQ(gateway::Str_Hint_Read(1, rc::kNumByte, c.object, c.property), c.hint) << c.object << " " << c.property;
  }
  // Only the NByte column gets a hint; other columns give an empty text.
  EXPECT_EQ(gateway::Str_Hint_Read(1, rc::kProperty, "Analog Input", "Units (117)"), "");
  // Row 0 gives an empty hint even for a valid pair.
  EXPECT_EQ(gateway::Str_Hint_Read(0, rc::kNumByte, "Analog Input", "Units (117)"), "");
}

}  // namespace
