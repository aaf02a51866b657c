/*
 * Tests the pargen file. LoadPargen reads a file into a form for a variant and gives the defaults
 * when no file exists. SavePargen writes a form, PargenXml renders its XML text, and ReadPargen
 * takes an already parsed document. Per-variant tests compare against golden files and require
 * save, load, save to give identical bytes. Table rows pin how each key is read on its own. The
 * last tests cover files of another variant, text before the root, and files that cannot be read.
 */
#include "gateway/pargen_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "pargen_test_forms.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace {

using gateway::PargenForm;
using pargen_test::Edited;
using pargen_test::Golden;

class PargenVariant : public testing::TestWithParam<int> {};

// With no file, LoadPargen returns the defaults. Saving those must give exactly the variant's
// golden file.
TEST_P(PargenVariant, NoFileGivesTheDefaultsWhichWriteTheGolden) {
  const int v = GetParam();
  test_support::TempDir dir;
  const auto file = dir.path() / "pargen.xml";
  const PargenForm form = gateway::LoadPargen(file, v);
  EXPECT_EQ(form, gateway::PargenDefaults(v));
  gateway::SavePargen(file, form, v);
  EXPECT_EQ(test_support::ReadAll(file), Golden(v));
}

TEST_P(PargenVariant, RoundTripIsByteIdentical) {
  const int v = GetParam();
  test_support::TempDir dir;
  const auto file = dir.path() / "pargen.xml";
  // The second save must reproduce the first byte for byte, so the reader keeps all that the
  // writer put in.
  for (const PargenForm& form : {gateway::PargenDefaults(v), Edited(v)}) {
    gateway::SavePargen(file, form, v);
    const std::string first = test_support::ReadAll(file);
    gateway::SavePargen(file, gateway::LoadPargen(file, v), v);
    EXPECT_EQ(test_support::ReadAll(file), first);
  }

  // The edited form changes every key but the fixed ports, so the trip
  // above carried each key of the variant.
  const platform::XmlDocument edited = platform::XmlDocument::Parse(gateway::PargenXml(Edited(v), v));
  const platform::XmlDocument defaults = platform::XmlDocument::Parse(Golden(v));
  ASSERT_EQ(edited.Root().Children().size(), defaults.Root().Children().size());
  for (const platform::XmlNode& key : defaults.Root().Children()) {
    const bool fixed = key.Name() == "Eth_PORT" && (v == 4 || v == 6);
    // Equal text is expected exactly when the key is fixed. Any other key equal to its default
    // would mean Edited missed it.
    EXPECT_EQ(edited.Root().ChildText(key.Name()) == key.Text(), fixed) << key.Name();
  }
}

// Range(0, 11) is half-open, so it covers variants 0..10.
INSTANTIATE_TEST_SUITE_P(Variants, PargenVariant, testing::Range(0, 11),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

TEST(PargenFile, EmptyTextRoundTrips) {
  PargenForm form = gateway::PargenDefaults(6);
  // An empty name must be written as a self-closing element and read back as an empty string.
  form.profinet_name.clear();
  const std::string xml = gateway::PargenXml(form, 6);
  EXPECT_NE(xml.find("<Profinet_Name_Of_Station/>"), std::string::npos);
  EXPECT_EQ(gateway::ReadPargen(platform::XmlDocument::Parse(xml), 6), form);
}

TEST(PargenFile, Variant9StoresParityInTheModbusOrder) {
  // The dialog's NONE, ODD, EVEN against the file's None, Even, Odd.
  for (const auto& [dialog, stored] : {std::pair{0, "0"}, {1, "2"}, {2, "1"}}) {
    PargenForm form = gateway::PargenDefaults(9);
    form.ser_parity = dialog;
    const platform::XmlDocument doc = platform::XmlDocument::Parse(gateway::PargenXml(form, 9));
    EXPECT_EQ(doc.Root().ChildText("Modbus_Parity"), stored);
    EXPECT_EQ(gateway::ReadPargen(doc, 9).ser_parity, dialog);
  }
}

struct ReadCase {
  const char* name;
  int variant;
  const char* xml;
  std::function<void(PargenForm&)> expect;  // edits the defaults into what the reader gives
};

// Each row parses its XML with ReadPargen and expects the defaults plus the row's edits. Check
// boxes tick only on an exact "1"; " 1" and "true" leave them unticked. The first element of a
// name is taken, whatever the root is called.
const ReadCase kReadCases[] = {
    {"MissingKeysKeepTheirDefaults", 10, "<Par_Gen><DN_ID_Device>9</DN_ID_Device></Par_Gen>",
     [](PargenForm& f) { f.dn_id = "9"; }},
    {"EditTextIsRaw", 10, "<Par_Gen><Profi_ID> 020 </Profi_ID><DN_ID_Device>a&amp;b</DN_ID_Device></Par_Gen>",
     [](PargenForm& f) {
       // Edit boxes keep the text raw, blanks and leading zero included; only the &amp; entity is
       // decoded.
       f.pro_id = " 020 ";
       f.dn_id = "a&b";
     }},
    {"EmptyElementGivesEmptyBox", 10, "<Par_Gen><Profi_ID/></Par_Gen>", [](PargenForm& f) { f.pro_id.clear(); }},
    {"ListIndexByTheIntegerRule", 10, "<Par_Gen><Profi_Baud>0x3</Profi_Baud><DN_Baud> 1</DN_Baud></Par_Gen>",
     [](PargenForm& f) {
       // "0x3" reads as 3 and " 1" as 1. Values outside the list or with a trailing blank leave
       // the default, as the next two rows show.
       f.pro_baud = 3;
       f.dn_baud = 1;
     }},
    {"ListIndexOutsideTheListGivesDefault", 10, "<Par_Gen><Profi_Baud>11</Profi_Baud><DN_Baud>-1</DN_Baud></Par_Gen>",
     [](PargenForm&) {}},
    {"ListTextNotANumberGivesDefault", 8,
     "<Par_Gen><Profi_Baud>abc</Profi_Baud><CANopen_Baud>3 </CANopen_Baud></Par_Gen>", [](PargenForm&) {}},
    {"BacnetTypeOutsideTheListIsIp", 9, "<Par_Gen><BACnet_Master_Type>5</BACnet_Master_Type></Par_Gen>",
     [](PargenForm&) {}},
    {"OnlyOneTicksACheckBox", 8,
     "<Par_Gen><CANopen_Set_Operational>true</CANopen_Set_Operational>"
     "<CANopen_Net_Operational> 1</CANopen_Net_Operational></Par_Gen>",
     [](PargenForm&) {}},
    {"OneTicks", 1, "<Par_Gen><Eth_EN_GAT>1</Eth_EN_GAT></Par_Gen>", [](PargenForm& f) { f.en_gat = true; }},
    {"FirstElementOfTheNameUnderAnyRoot", 10, "<Other><X>1</X><Profi_ID>9</Profi_ID><Profi_ID>8</Profi_ID></Other>",
     [](PargenForm& f) { f.pro_id = "9"; }},
    {"Variant4NeverReadsItsPort", 4, "<Par_Gen><Eth_PORT>1234</Eth_PORT></Par_Gen>", [](PargenForm&) {}},
    {"Variant6NeverReadsItsPort", 6, "<Par_Gen><Eth_PORT>1234</Eth_PORT></Par_Gen>", [](PargenForm&) {}},
    {"Variant1ReadsItsPort", 1, "<Par_Gen><Eth_PORT>1234</Eth_PORT></Par_Gen>", [](PargenForm& f) { f.port = "1234"; }},
    {"Variant9NameGoesToTheBoxOfItsType", 9,
     "<Par_Gen><BACnet_Master_Type>2</BACnet_Master_Type><BACnet_Device_Name>ptp</BACnet_Device_Name></Par_Gen>",
     [](PargenForm& f) {
       // Type 2 sends the name to ser_name. With no type key, type 0 sends it to bacnet_name, as
       // the next row shows.
       f.bacnet_type = 2;
       f.ser_name = "ptp";
     }},
    {"Variant9IpNameGoesToEdit1", 9, "<Par_Gen><BACnet_Device_Name>ip</BACnet_Device_Name></Par_Gen>",
     [](PargenForm& f) { f.bacnet_name = "ip"; }},
    {"KeysOfOtherVariantsIgnored", 10, "<Par_Gen><CANopen_ID>7</CANopen_ID><Eth_IP1>1</Eth_IP1></Par_Gen>",
     [](PargenForm&) {}},
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class PargenRead : public testing::TestWithParam<ReadCase> {};

// The expected form starts from the defaults, so every key absent from the XML must keep its
// default.
TEST_P(PargenRead, EachKeyOnItsOwn) {
  const ReadCase& c = GetParam();
  PargenForm expected = gateway::PargenDefaults(c.variant);
  c.expect(expected);
  EXPECT_EQ(gateway::ReadPargen(platform::XmlDocument::Parse(c.xml), c.variant), expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, PargenRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A variant 7 file read as variant 8 carries over only the keys variant 8 also reads. The expected
// form places variant 7's address and mask into variant 8's prog_ip and prog_sm.
TEST(PargenFile, FileOfAnotherVariantGivesTheSharedKeys) {
  const PargenForm bacnet = Edited(7);
  const PargenForm read = gateway::ReadPargen(platform::XmlDocument::Parse(gateway::PargenXml(bacnet, 7)), 8);
  PargenForm expected = gateway::PargenDefaults(8);
  expected.pro_id = bacnet.pro_id;
  expected.pro_baud = bacnet.pro_baud;
  expected.prog_ip = bacnet.ip;  // the programming port in variant 8
  expected.prog_sm = bacnet.sm;
  EXPECT_EQ(read, expected);
}

TEST(PargenFile, DeclarationAndCommentBeforeTheRootAreSkipped) {
  PargenForm expected = gateway::PargenDefaults(10);
  expected.pro_id = "7";
  expected.dn_id = "12";
  // The fixture puts a declaration and a comment before the root, and both must be skipped to
  // reach the two keys.
  EXPECT_EQ(gateway::LoadPargen(pargen_test::kFixtures / "declaration_first.xml", 10), expected);
}

TEST(PargenFile, UnreadableFilesThrowNamingTheFile) {
  test_support::TempDir dir;
  // truncated.xml ends inside an element name; mismatched_tag.xml closes
  // Profi_ID with </Profi_Baud>.
  for (const char* fixture : {"truncated.xml", "mismatched_tag.xml"}) {
    // The fixture is copied into the temp folder under its own name, because the error text must
    // name the file.
    const auto file = dir.Write(fixture, test_support::ReadAll(pargen_test::kFixtures / fixture));
    try {
      gateway::LoadPargen(file, 10);
      ADD_FAILURE() << fixture << " loaded";
    } catch (const platform::XmlError& error) {
      // The message must begin with the quoted file name and ", byte ", telling the user which
      // file and where.
      EXPECT_TRUE(std::string(error.what()).starts_with("\"" + std::string(fixture) + "\", byte ")) << error.what();
    }
  }
  // An empty file is an XML error; it is not taken as an absent file with defaults.
  EXPECT_THROW(gateway::LoadPargen(dir.Write("empty.xml", ""), 10), platform::XmlError);
  std::filesystem::create_directory(dir.path() / "folder.xml");
  // A folder at the path raises FileError, not XmlError, which keeps the two kinds of failure
  // apart.
  EXPECT_THROW(gateway::LoadPargen(dir.path() / "folder.xml", 10), platform::FileError);
}

}  // namespace
