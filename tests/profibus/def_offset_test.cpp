// "DefOffset.xml", the offsets editor's slaves and array sizes, and its check at OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "profibus/def_offset_check.h"
#include "profibus/def_offset_file.h"
#include "profibus/def_offset_model.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::XmlDocument;
using profibus::DefOffsetError;
using profibus::TSlave_DN;

// Fixture files live in the def_offset folder under TESSLAR_FIXTURES. RoundTripsByteForByte needs
// them in the writer's exact form.
const fs::path kFixtures = fs::path(TESSLAR_FIXTURES) / "def_offset";

// Input and output byte counts of one slave.
struct Counts {
  uint16_t in;
  uint16_t out;
};

// Builds one new slave per Counts, with IDs 1, 2, … by position. MatchesSlavesByPosition relies on
// their positions starting as "None".
std::vector<TSlave_DN> Slaves(const std::vector<Counts>& counts) {
  std::vector<TSlave_DN> slaves;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    slaves.push_back(profibus::NewSlaveDN(static_cast<uint8_t>(k + 1), counts[k].in, counts[k].out));
  }
  return slaves;
}

// A slave whose positions are the texts given; mnemonics empty.
TSlave_DN Slave(uint8_t id, std::vector<std::string> in, std::vector<std::string> out) {
  // NewSlaveDN sizes the position and mnemonic lists, and only the positions are replaced here.
  // The mnemonic lists keep that size, so indexes such as SL_ByteIN_M[0] stay valid.
  TSlave_DN slave = profibus::NewSlaveDN(id, static_cast<uint16_t>(in.size()), static_cast<uint16_t>(out.size()));
  slave.SL_ByteIN = std::move(in);
  slave.SL_ByteOUT = std::move(out);
  return slave;
}

// Runs load and returns the DefOffsetError text, or "no error" when nothing is thrown. Any other
// exception escapes and fails the test.
std::string WhatOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const DefOffsetError& error) {
    return error.what();
  }
  return "no error";
}

// ---- The file ----

struct TripCase {
  // A fixture file and the counts of the slaves it is read into.
  const char* file;
  std::vector<Counts> counts;
};
// Lets gtest print a case by its file name.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.file; }

class DefOffsetTrip : public testing::TestWithParam<TripCase> {};

// Read over slaves of the stored counts and written again: the same bytes.
TEST_P(DefOffsetTrip, RoundTripsByteForByte) {
  const fs::path source = kFixtures / GetParam().file;
  const std::string stored = platform::ReadFileBytes(source);
  std::vector<TSlave_DN> slaves = Slaves(GetParam().counts);
  // Positions and mnemonics are filled into slaves made with the stored counts. Rows beyond a
  // count are dropped, so the counts must match the fixture for the bytes to survive.
  profibus::LoadDefOffset(source, slaves);
  test_support::TempDir dir;
  profibus::SaveDefOffset(dir.path() / "DefOffset.xml", slaves);
  // Byte equality requires the fixture to hold no declaration, indentation or other text the
  // writer would not produce.
  EXPECT_EQ(platform::ReadFileBytes(dir.path() / "DefOffset.xml"), stored);
}

INSTANTIATE_TEST_SUITE_P(Files, DefOffsetTrip,
                         testing::Values(TripCase{"two_in_one_out.xml", {{2, 1}}},
                                         TripCase{"three_slaves.xml", {{3, 2}, {0, 1}, {1, 0}}},
                                         TripCase{"root_only.xml", {}}),
                         [](const auto& info) {
                           // Test names may not hold a dot, so the name is the file name up to its
                           // first '.': "three_slaves.xml" gives "three_slaves".
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(DefOffsetFile, WritesTheStoredForm) {
  TSlave_DN slave = Slave(5, {"3", "None"}, {"0"});
  slave.SL_ByteIN_M[0] = "t";
  // There is one Nodo_DNET per slave, with ByteIN before ByteOUT and each byte a row with Offset
  // then Mnemonic. An empty mnemonic is written as an empty attribute, and no slaves leave the
  // root self-closing.
  EXPECT_EQ(profibus::DefOffsetDocument({slave}).ToString(),
            "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"3\" Mnemonic=\"t\"/><row Offset=\"None\" "
            "Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"0\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset>");
  EXPECT_EQ(profibus::DefOffsetDocument({}).ToString(), "<Define_Offset/>");
}

TEST(DefOffsetFile, ReadsThreeSlavesAsStored) {
  std::vector<TSlave_DN> slaves = Slaves({{3, 2}, {0, 1}, {1, 0}});
  profibus::LoadDefOffset(kFixtures / "three_slaves.xml", slaves);
  // Positions come back as their texts, "None" included, without being checked against a limit.
  EXPECT_EQ(slaves[0].SL_ByteIN, (std::vector<std::string>{"0", "454", "None"}));
  // The mnemonic comes back with its markup characters unescaped and its non-ASCII character
  // intact.
  EXPECT_EQ(slaves[0].SL_ByteIN_M[0], "Temp < 5 & \"hot\" °C");
  EXPECT_EQ(slaves[0].SL_ByteOUT, (std::vector<std::string>{"7", "12"}));  // 12 whatever the array size
  EXPECT_EQ(slaves[1].SL_ByteOUT_M, std::vector<std::string>{"the position of an input"});
  EXPECT_EQ(slaves[2].SL_ByteIN, std::vector<std::string>{""});
  EXPECT_EQ(slaves[2].SL_ByteIN_M, std::vector<std::string>{"a > b"});
}

// Matched by position: surplus elements and rows are ignored, bytes without a
// row keep "None", a row without attributes gives empty texts.
TEST(DefOffsetFile, MatchesSlavesByPosition) {
  // The first element gives slave 1 two of its three rows and no outputs. The second counts for
  // slave 2 though named Other, and its row without attributes gives empty texts. The empty
  // Nodo_DNET beyond the slaves is skipped.
  const XmlDocument document = XmlDocument::Parse(
      "<Define_Offset>"
      "<Nodo_DNET><ByteIN><row Offset=\"1\" Mnemonic=\"a\"/><row Offset=\"2\"/><row Offset=\"3\"/></ByteIN>"
      "<ByteOUT/></Nodo_DNET>"
      "<Other><ByteIN><row/></ByteIN><ByteOUT><row Offset=\"9\" Mnemonic=\"m\"/></ByteOUT></Other>"
      "<Nodo_DNET/>"
      "</Define_Offset>");
  std::vector<TSlave_DN> slaves = Slaves({{2, 1}, {3, 2}});
  profibus::ReadDefOffset(document, slaves);
  EXPECT_EQ(slaves[0].SL_ByteIN, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(slaves[0].SL_ByteIN_M, (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(slaves[0].SL_ByteOUT, std::vector<std::string>{"None"});
  // Slave 2 has three inputs but only one row, so the last two keep "None".
  EXPECT_EQ(slaves[1].SL_ByteIN, (std::vector<std::string>{"", "None", "None"}));
  EXPECT_EQ(slaves[1].SL_ByteOUT, (std::vector<std::string>{"9", "None"}));
  EXPECT_EQ(slaves[1].SL_ByteOUT_M, (std::vector<std::string>{"m", ""}));
  // The row without Offset goes back with an empty one.
  EXPECT_NE(profibus::DefOffsetDocument(slaves).ToString().find("<ByteIN><row Offset=\"\" Mnemonic=\"\"/>"),
            std::string::npos);
}

// The middle one of three slaves removed: the third takes the second's positions.
TEST(DefOffsetFile, RemovedSlaveShiftsTheLaterOnes) {
  // The IDs 3, 4 and 5 are written but not matched on reading. The file's second element goes to
  // the second slave whatever its ID, so that slave gets "1", not the "2" of ID 5.
  std::vector<TSlave_DN> three = {Slave(3, {"0"}, {}), Slave(4, {"1"}, {}), Slave(5, {"2"}, {})};
  const XmlDocument stored = profibus::DefOffsetDocument(three);
  std::vector<TSlave_DN> two = Slaves({{1, 0}, {1, 0}});
  profibus::ReadDefOffset(stored, two);
  EXPECT_EQ(two[1].SL_ByteIN, std::vector<std::string>{"1"});
}

// The network editor's removes and adds: each slave keeps its own element,
// those of slaves removed leave, and the file is written only then.
struct FollowCase {
  const char* name;
  std::size_t loaded;  // slaves of the network loaded
  std::size_t stored;  // their elements in the file, slave k's own at k
  std::vector<int> steps;  // a remove at that index of the list as it stands; -1 an add
  std::optional<std::vector<std::size_t>> written;  // the stored elements written, in order; none: the file stays
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class DefOffsetFollow : public testing::TestWithParam<FollowCase> {};

TEST_P(DefOffsetFollow, EachSlaveKeepsItsOwn) {
  const FollowCase& c = GetParam();
  std::vector<TSlave_DN> stored;
  for (std::size_t k = 0; k < c.stored; ++k) {
    // Slave k gets input position 10·k, output k and the mnemonic "slave k", so an element kept in
    // the wrong place changes the expected bytes. IDs start at 1.
    TSlave_DN slave = Slave(static_cast<uint8_t>(k + 1), {std::to_string(10 * k), "None"}, {std::to_string(k)});
    slave.SL_ByteIN_M[1] = "slave " + std::to_string(k);
    stored.push_back(slave);
  }
  test_support::TempDir dir;
  const fs::path file = dir.path() / "DefOffset.xml";
  // The file comes from the same writer, so a kept element and DefOffsetDocument of that slave
  // produce the same bytes.
  profibus::SaveDefOffset(file, stored);
  profibus::DefOffsetFollower follower;
  // Load takes the count of slaves loaded, which may differ from the count of elements stored.
  follower.Load(file, c.loaded);
  for (const int step : c.steps) {
    if (step < 0) {
      // Added and Removed follow the editor's list as it stands, so each index refers to the list
      // after the earlier steps.
      follower.Added();
    } else {
      follower.Removed(static_cast<std::size_t>(step));
    }
  }
  std::optional<std::string> expected;
  if (c.written) {
    std::vector<TSlave_DN> kept;
    for (const std::size_t k : *c.written) kept.push_back(stored.at(k));
    expected = profibus::DefOffsetDocument(kept).ToString();  // the writer's own bytes
  }
  // Rewritten gives nullopt when the file need not change, and otherwise the whole document to
  // write.
  EXPECT_EQ(follower.Rewritten(), expected);
}

// In RemoveTwo, five slaves lose index 1 (stored 1), leaving 0,2,3,4; index 2 of that list is then
// stored 3, so 0,2,4 are written. AddThenRemoveTheAdded removes only a slave that never had an
// element, so nothing is written. Where there is surplus, a change drops the elements beyond the
// slaves: AddOverSurplus writes 0,1, so the new slave does not take element 2. NoElements removes
// a slave that had none, so again nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Steps, DefOffsetFollow,
    testing::Values(FollowCase{"Nothing", 3, 3, {}, std::nullopt},
                    FollowCase{"RemoveTheMiddleOne", 3, 3, {1}, std::vector<std::size_t>{0, 2}},
                    FollowCase{"RemoveTheFirst", 3, 3, {0}, std::vector<std::size_t>{1, 2}},
                    FollowCase{"RemoveTheLast", 3, 3, {2}, std::vector<std::size_t>{0, 1}},
                    FollowCase{"RemoveTwo", 5, 5, {1, 2}, std::vector<std::size_t>{0, 2, 4}},
                    FollowCase{"RemoveAll", 2, 2, {0, 0}, std::vector<std::size_t>{}},
                    FollowCase{"RemoveThenAdd", 3, 3, {0, -1}, std::vector<std::size_t>{1, 2}},
                    FollowCase{"AddThenRemoveTheAdded", 2, 2, {-1, 2}, std::nullopt},
                    FollowCase{"AddOnly", 2, 2, {-1, -1}, std::nullopt},
                    // An element beyond the slaves is no slave's: an added slave does not take it.
                    FollowCase{"SurplusStays", 2, 3, {}, std::nullopt},
                    FollowCase{"AddOverSurplus", 2, 3, {-1}, std::vector<std::size_t>{0, 1}},
                    FollowCase{"RemoveWithSurplus", 2, 4, {0}, std::vector<std::size_t>{1}},
                    FollowCase{"RemoveThenAddOverSurplus", 2, 3, {1, -1}, std::vector<std::size_t>{0}},
                    // Fewer elements than slaves: a slave without one stays without.
                    FollowCase{"RemoveOneWithoutElement", 3, 1, {2}, std::nullopt},
                    FollowCase{"RemoveBeforeOnesWithout", 3, 2, {0}, std::vector<std::size_t>{1}},
                    FollowCase{"RemoveTheOneWithElement", 3, 1, {0}, std::vector<std::size_t>{}},
                    FollowCase{"NoElements", 2, 0, {0, -1}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The elements kept go as they stand, whatever their names, attributes and
// contents; what stood before the root and between the elements does not.
TEST(DefOffsetFollower, KeepsElementsAsTheyStand) {
  test_support::TempDir dir;
  // A hand-written file: a declaration, a comment, indentation, and a second element with another
  // name, reordered and extra attributes, and an inner comment.
  const fs::path file = dir.Write("DefOffset.xml",
                                  "<?xml version=\"1.0\"?>\n<!-- by hand -->\n<Define_Offset>\n"
                                  "  <Nodo_DNET><ByteIN><row Offset=\"1\"/></ByteIN><ByteOUT/></Nodo_DNET>\n"
                                  "  <Slave><ByteIN><row Mnemonic=\"&lt;m&gt;\" Offset=\"2\" Extra=\"x\"/>"
                                  "<!-- c --></ByteIN>"
                                  "</Slave>\n</Define_Offset>\n");
  profibus::DefOffsetFollower follower;
  follower.Load(file, 2);
  // With two slaves loaded and the first removed, only the second element remains.
  follower.Removed(0);
  // The kept element keeps its name, attribute order, extra attribute and inner comment. The
  // declaration, leading comment and whitespace are gone, and &gt; is written back as a plain >.
  EXPECT_EQ(follower.Rewritten(), "<Define_Offset><Slave><ByteIN><row Mnemonic=\"&lt;m>\" Offset=\"2\" "
                                  "Extra=\"x\"/><!-- c --></ByteIN></Slave></Define_Offset>");
}

// Read when the network loads and taken apart only when it must change: a
// missing file gives nothing to write; one that cannot be read, or is not
// well-formed, stops a save from which slaves were removed, and is left as it
// stands where slaves were only added.
TEST(DefOffsetFollower, FileNeededButNotReadable) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "DefOffset.xml";
  // Each call loads a fresh follower over two slaves, applies the steps and returns the error text
  // of Rewritten. When Rewritten does not throw, it must give nullopt.
  const auto after = [&](const std::vector<int>& steps) {
    profibus::DefOffsetFollower follower;
    follower.Load(file, 2);
    for (const int step : steps) step < 0 ? follower.Added() : follower.Removed(static_cast<std::size_t>(step));
    return WhatOf([&] { EXPECT_EQ(follower.Rewritten(), std::nullopt); });
  };
  // With no file at all, a removal has nothing to take apart and gives no error.
  EXPECT_EQ(after({1}), "no error");
  // From here on the file is cut-off XML.
  dir.Write("DefOffset.xml", "<Define_Offset><Nodo_DNET>");
  // With no steps, the broken file is never parsed.
  EXPECT_EQ(after({}), "no error");
  // A removal, alone or after an add, needs the elements. The parse error therefore surfaces,
  // naming the file by its name only and then the byte.
  for (const std::vector<int>& steps : {std::vector<int>{1}, std::vector<int>{-1, 0}}) {
    const std::string what = after(steps);
    EXPECT_TRUE(what.starts_with("\"DefOffset.xml\", byte ")) << what;
  }
  // Slaves only added: the loaded ones keep their positions, the file stays.
  EXPECT_EQ(after({-1}), "no error");
  fs::remove(file);
  // A directory in the file's place makes reading fail.
  fs::create_directory(file);
  // Without a removal the unreadable file is not touched, and there is no error even after adds.
  EXPECT_EQ(after({}), "no error");
  EXPECT_EQ(after({-1, -1}), "no error");
  // A removal reads the file. The read failure names the full path, unlike the parse errors above,
  // followed by the reason reading failed.
  EXPECT_EQ(after({0}), "Cannot read \"" + file.string() + "\": Is a directory");
}

TEST(DefOffsetFile, LoadsThatStop) {
  std::vector<TSlave_DN> slaves = Slaves({{1, 0}});
  const std::vector<TSlave_DN> before = slaves;
  // The fixture's Nodo_DNET for slave 1 has no ByteOUT list.
  const std::string missing = WhatOf([&] { profibus::LoadDefOffset(kFixtures / "no_byte_out.xml", slaves); });
  // The message names the file as DefOffset.xml whatever path was read, numbers the element from
  // 1, and names the missing list.
  EXPECT_EQ(missing, "\"DefOffset.xml\", Nodo_DNET 1, \"ByteOUT\": is missing");
  // A failed load leaves the slaves as they were, not half filled.
  EXPECT_EQ(slaves, before);
  const std::string unclosed = WhatOf([&] { profibus::LoadDefOffset(kFixtures / "unclosed.xml", slaves); });
  // A parse error names the file actually read.
  EXPECT_TRUE(unclosed.starts_with("\"unclosed.xml\", byte ")) << unclosed;
  EXPECT_EQ(slaves, before);
  // Beyond the slaves an element need not hold its lists.
  std::vector<TSlave_DN> none;
  // With no slaves, the element lacking ByteOUT lies beyond them and is not checked.
  EXPECT_NO_THROW(profibus::LoadDefOffset(kFixtures / "no_byte_out.xml", none));
  test_support::TempDir dir;
  // A missing file is no error and leaves the slaves unchanged.
  EXPECT_NO_THROW(profibus::LoadDefOffset(dir.path() / "DefOffset.xml", slaves));
  EXPECT_EQ(slaves, before);
}

TEST(DefOffsetFile, Limits) {
  // Variant 4 allows positions 0..499 and variants 5 and 10 allow 0..454, as the check messages
  // and OffsetChoices below also show.
  EXPECT_EQ(profibus::OffsetLimit(10), 455);
  EXPECT_EQ(profibus::OffsetLimit(5), 455);
  EXPECT_EQ(profibus::OffsetLimit(4), 500);
}

// ---- The slaves and the array sizes ----

std::string Device(const std::string& id, const std::string& in, const std::string& out, const char* drop = "") {
  // Builds one Device with Name_GSD and the four keys in that order, leaving out the key equal to
  // drop. The default empty drop matches none.
  std::string xml = "<Device><Name_GSD>x.gsd</Name_GSD>";
  const std::pair<const char*, std::string> keys[] = {{"ID", id}, {"Num_Inp", in}, {"Num_Out", out}, {"Model_N", "M"}};
  for (const auto& [key, text] : keys) {
    if (std::string(key) != drop) xml += std::string("<") + key + ">" + text + "</" + key + ">";
  }
  return xml + "</Device>";
}

TEST(DefOffsetModel, SlavesFromTheNetwork) {
  // The ID "0x05" is read as hex 5, the inputs " 0" with a leading blank as 0, and 244 outputs sit
  // at the upper bound.
  const XmlDocument network = XmlDocument::Parse("<NETWORK_PROFIBUS>" + Device("0x05", "2", "244") +
                                                 Device("300", " 0", "1") + "</NETWORK_PROFIBUS>");
  const profibus::SlavesDN loaded = profibus::ReadSlavesDN(network);
  ASSERT_EQ(loaded.slaves.size(), 2u);
  // The rows keep the stored texts, so "0x05" stays "0x05", not "5".
  EXPECT_EQ(loaded.rows[0], (profibus::SlaveDNRow{"0x05", "2", "244", "M"}));  // the texts as stored
  // A new slave gets one "None" position per byte from its counts.
  EXPECT_EQ(loaded.slaves[0], Slave(5, {"None", "None"}, std::vector<std::string>(244, "None")));
  EXPECT_EQ(loaded.slaves[0].SL_ByteOUT_M.size(), 244u);
  EXPECT_EQ(loaded.slaves[1].ID, 44);  // the low 8 bits of 300
  EXPECT_EQ(loaded.slaves[1].ByteIN, 0);
}

struct BadSlaveCase {
  const char* name;
  std::string device;
  const char* message;
};
void PrintTo(const BadSlaveCase& c, std::ostream* os) { *os << c.name; }

class DefOffsetBadSlave : public testing::TestWithParam<BadSlaveCase> {};

TEST_P(DefOffsetBadSlave, StopsTheLoadNamingTheSlave) {
  // The first device is valid, so the failing one is always slave 2, counted from 1.
  const XmlDocument network =
      XmlDocument::Parse("<NETWORK_PROFIBUS>" + Device("3", "1", "1") + GetParam().device + "</NETWORK_PROFIBUS>");
  EXPECT_EQ(WhatOf([&] { profibus::ReadSlavesDN(network); }), GetParam().message);
}

// Until the ID is read, the message gives only the slave number; after it, "at address" with the
// ID is added. A leading blank passes, but a trailing one makes the value not a number. Counts
// outside 0..244 are reported as written, 65536 included, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Devices, DefOffsetBadSlave,
    testing::Values(BadSlaveCase{"NoId", Device("4", "1", "1", "ID"), "\"Net_Profi.xml\", slave 2, \"ID\": is missing"},
                    BadSlaveCase{"NoInputs", Device("4", "1", "1", "Num_Inp"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Inp\": is missing"},
                    BadSlaveCase{"NoOutputs", Device("4", "1", "1", "Num_Out"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Out\": is missing"},
                    BadSlaveCase{"NoModel", Device("4", "1", "1", "Model_N"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Model_N\": is missing"},
                    BadSlaveCase{"IdNotANumber", Device("abc", "1", "1"),
                                 "\"Net_Profi.xml\", slave 2, \"ID\": \"abc\" is not a number"},
                    BadSlaveCase{"InputsTrailingBlank", Device("4", "1 ", "1"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Inp\": \"1 \" is not a number"},
                    BadSlaveCase{"InputsNegative", Device("4", "-1", "1"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Inp\": -1 is outside 0..244"},
                    BadSlaveCase{"Outputs245", Device("4", "1", "245"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Out\": 245 is outside 0..244"},
                    BadSlaveCase{"Outputs65536", Device("4", "1", "65536"),
                                 "\"Net_Profi.xml\", slave 2 at address 4, \"Num_Out\": 65536 is outside 0..244"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  const char* name;
  // The variant passed to LoadArraySizes picks both the keys read and the limit.
  int variant;
  std::optional<std::string> pargen;  // nullopt: no file
  int32_t in;
  int32_t out;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class DefOffsetSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(DefOffsetSizes, FromPargen) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "pargen.xml";
  // The file is only created when the case gives content.
  if (GetParam().pargen) dir.Write("pargen.xml", *GetParam().pargen);
  const profibus::ArraySizes sizes = profibus::LoadArraySizes(file, GetParam().variant);
  EXPECT_EQ(sizes.in, GetParam().in);
  EXPECT_EQ(sizes.out, GetParam().out);
}

// A Par_Gen document with one input key and one output key, followed by a comment.
std::string Pargen(const char* in_key, const char* in, const char* out_key, const char* out) {
  return std::string("<Par_Gen><") + in_key + ">" + in + "</" + in_key + "><" + out_key + ">" + out + "</" + out_key +
         "></Par_Gen><!--SW_VERSION = 1.000-->";
}

// No file gives OffsetLimit(variant) for both sizes. Variants 5 and 10 read DN_Num_Byte_IN/OUT,
// variant 4 reads Num_Byte_IN/OUT, and the other pair is ignored. A value that is not a number,
// empty or negative falls back to the limit, while 0 is kept and "0x20" reads as 32. Values over
// the limit are clamped: 100000 and 456 give 455 under variant 10, and 501 gives 500 under variant
// 4.
INSTANTIATE_TEST_SUITE_P(
    Pargen, DefOffsetSizes,
    testing::Values(SizeCase{"V10NoFile", 10, std::nullopt, 455, 455}, SizeCase{"V4NoFile", 4, std::nullopt, 500, 500},
                    SizeCase{"V10Defaults", 10, Pargen("DN_Num_Byte_IN", "30", "DN_Num_Byte_OUT", "25"), 30, 25},
                    SizeCase{"V5NotANumber", 5, Pargen("DN_Num_Byte_IN", "abc", "DN_Num_Byte_OUT", ""), 455, 455},
                    SizeCase{"V10Negative", 10, Pargen("DN_Num_Byte_IN", "-3", "DN_Num_Byte_OUT", "0"), 455, 0},
                    SizeCase{"V10Clamped", 10, Pargen("DN_Num_Byte_IN", "100000", "DN_Num_Byte_OUT", "456"), 455, 455},
                    SizeCase{"V10Hex", 10, Pargen("DN_Num_Byte_IN", "0x20", "DN_Num_Byte_OUT", "455"), 32, 455},
                    SizeCase{"V10OtherKeys", 10, Pargen("Num_Byte_IN", "7", "Num_Byte_OUT", "8"), 455, 455},
                    SizeCase{"V4Keys", 4, Pargen("Num_Byte_IN", "500", "Num_Byte_OUT", "501"), 500, 500},
                    SizeCase{"V4DeviceNetKeys", 4, Pargen("DN_Num_Byte_IN", "7", "DN_Num_Byte_OUT", "8"), 500, 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefOffsetModel, UnparsablePargenStops) {
  test_support::TempDir dir;
  // A file that exists but cannot be parsed stops the load with an error naming it, unlike a
  // missing file, which gives the limits.
  const fs::path file = dir.Write("pargen.xml", "<Par_Gen><DN_Num_Byte_IN>30</DN_Num_Byte_IN>");
  EXPECT_NE(WhatOf([&] { profibus::LoadArraySizes(file, 10); }).find("pargen.xml"), std::string::npos);
}

TEST(DefOffsetModel, OffsetChoices) {
  // OffsetChoices(n) gives "None" and then "0" up to the text of n-1: 456 entries for 455, and
  // only "None" for 0.
  const std::vector<std::string> v10 = profibus::OffsetChoices(455);
  ASSERT_EQ(v10.size(), 456u);
  EXPECT_EQ(v10[0], "None");
  EXPECT_EQ(v10[1], "0");
  EXPECT_EQ(v10[455], "454");
  EXPECT_EQ(profibus::OffsetChoices(500).back(), "499");
  EXPECT_EQ(profibus::OffsetChoices(0), std::vector<std::string>{"None"});
}

// ---- The check at OK ----

struct CheckCase {
  const char* name;
  int variant;
  std::vector<TSlave_DN> slaves;
  std::optional<std::string> message;  // nullopt: passes
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DefOffsetCheck : public testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override { core::LoadDefaultTexts(); }
};

TEST_P(DefOffsetCheck, FirstFailureDecides) {
  // Check_Data stops at its first failure. The failure's text is then built for the variant, which
  // also decides whether it says DeviceNet or EtherNet/IP.
  const auto failure = profibus::Check_Data(GetParam().slaves, GetParam().variant);
  ASSERT_EQ(failure.has_value(), GetParam().message.has_value());
  if (failure) {
    EXPECT_EQ(profibus::OffsetFailureText(*failure, GetParam().variant), *GetParam().message);
  }
}

// Most duplicate cases find this pair, ID 3 byte 0 and ID 5 byte 2; the line break is LF then CR
// as written.
const std::string kTail = "\n\r(First ID = 3 Byte = 0, Second ID = 5 Byte = 2)";

// Positions that are "None", empty or not a number ("7 ", "abc") are skipped, while "0x07" and "
// 7" count as 7. Inputs and outputs are checked apart, so one value may appear in both, and all
// inputs are checked before any output: InputsBeforeOutputs reports slave 2's inputs though slave
// 1's outputs repeat first. Only the limit bounds a position, not the array size. Bytes count from
// 0, and an out-of-range position at byte 0 is reported before a duplicate at bytes 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefOffsetCheck,
    testing::Values(
        CheckCase{"Empty", 10, {}, std::nullopt},
        CheckCase{"InputTwiceV10",
                  10,
                  {Slave(3, {"7"}, {}), Slave(4, {"1"}, {}), Slave(5, {"None", "", "7"}, {})},
                  "Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS." + kTail},
        CheckCase{"InputTwiceV4",
                  4,
                  {Slave(3, {"7"}, {}), Slave(5, {"None", "8", "7"}, {})},
                  "Error in ByteIN! The same byte of EtherNet/IP is used in two bytes PROFIBUS." + kTail},
        CheckCase{"OutputTwiceV5",
                  5,
                  {Slave(3, {}, {"7"}), Slave(5, {}, {"None", "8", "0x07"})},
                  "Error in ByteOUT! The same byte of DeviceNet is used in two bytes PROFIBUS." + kTail},
        CheckCase{"OutputTwiceV4",
                  4,
                  {Slave(3, {}, {"7"}), Slave(5, {}, {"1", "2", " 7"})},
                  "Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes PROFIBUS." + kTail},
        CheckCase{"InputAndOutputShare", 10, {Slave(3, {"7"}, {"7"})}, std::nullopt},
        CheckCase{"WithinOneSlave",
                  10,
                  {Slave(9, {"1", "1"}, {})},
                  "Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r(First ID = 9 Byte = "
                  "0, Second ID = 9 Byte = 1)"},
        CheckCase{"InputsBeforeOutputs",
                  10,
                  {Slave(1, {"None"}, {"2", "2"}), Slave(2, {"4", "4"}, {})},
                  "Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r(First ID = 2 Byte = "
                  "0, Second ID = 2 Byte = 1)"},
        CheckCase{"NotNumbersSkipped", 10, {Slave(3, {"None", "", "7 ", "abc"}, {"None", "None"})}, std::nullopt},
        CheckCase{"StoredBeyondTheArraySize", 10, {Slave(3, {"12"}, {"12"})}, std::nullopt},
        CheckCase{"V10LastPosition", 10, {Slave(3, {"454"}, {"0"})}, std::nullopt},
        CheckCase{"V10AtTheLimit",
                  10,
                  {Slave(3, {"454", "455"}, {})},
                  "Error in ByteIN! Slave ID = 3 Byte = 1: the position 455 is outside 0..454."},
        CheckCase{"V5Output500",
                  5,
                  {Slave(3, {}, {"500"})},
                  "Error in ByteOUT! Slave ID = 3 Byte = 0: the position 500 is outside 0..454."},
        CheckCase{"V4LastPosition", 4, {Slave(3, {"499"}, {"455"})}, std::nullopt},
        CheckCase{"V4AtTheLimit",
                  4,
                  {Slave(3, {}, {"499", "500"})},
                  "Error in ByteOUT! Slave ID = 3 Byte = 1: the position 500 is outside 0..499."},
        CheckCase{"Negative",
                  10,
                  {Slave(3, {"0"}, {}), Slave(6, {"1", "-5"}, {})},
                  "Error in ByteIN! Slave ID = 6 Byte = 1: the position -5 is outside 0..454."},
        CheckCase{"Huge",
                  4,
                  {Slave(3, {"2147483647"}, {})},
                  "Error in ByteIN! Slave ID = 3 Byte = 0: the position 2147483647 is outside 0..499."},
        CheckCase{"OutOfRangeBeforeLaterDuplicate",
                  10,
                  {Slave(3, {"455", "1", "1"}, {})},
                  "Error in ByteIN! Slave ID = 3 Byte = 0: the position 455 is outside 0..454."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
