// The offset map ("bank2.bin" of variants 4, 5 and 10) from "DefOffset.xml"
// and the slaves of "Net_Profi.xml": what lands where, the array limits, what
// is ignored, and what stops the composition.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "store_project.h"

namespace {

using namespace store_test;

// The temporary stream truncates the file, writes the text in binary mode and closes at the end of
// the statement, so the composer reads the new content on the next line.
void Overwrite(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

// Each offset text is inserted exactly as given, so values such as "None", "", "7 " or "0x7" reach
// the parser unchanged; the row's place in the list is its byte number.
std::string Rows(const std::vector<std::string>& offsets) {
  std::string xml;
  for (const std::string& offset : offsets) xml += "<row Offset=\"" + offset + "\" Mnemonic=\"\"/>";
  return xml;
}

// One slave element: its input rows first, then its output rows, each numbered from 0 by position.
std::string Nodo(const std::vector<std::string>& in, const std::vector<std::string>& out) {
  return "<Nodo_DNET><ByteIN>" + Rows(in) + "</ByteIN><ByteOUT>" + Rows(out) + "</ByteOUT></Nodo_DNET>";
}

// The nodes are wrapped in a Define_Offset root before parsing; each braced slave below reads as
// address, input byte count, output byte count, as the worked example shows.
std::vector<uint8_t> MapOf(const std::string& nodes, const std::vector<core::Offset_Slave>& slaves, int variant) {
  return core::OffsetMapFrom(platform::XmlDocument::Parse("<Define_Offset>" + nodes + "</Define_Offset>"), slaves,
                             variant);
}

// The map with the given (offset, byte) pairs set and every other byte 0xFF.
std::vector<uint8_t> Expected(std::initializer_list<std::pair<std::size_t, uint8_t>> placed) {
  std::vector<uint8_t> map(core::kOffsetMapBytes, 0xFF);
  // at() throws on an offset past the map, so a wrong expected offset fails the test instead of
  // writing past the vector.
  for (const auto& [offset, value] : placed) map.at(offset) = value;
  return map;
}

// The worked example: slave 5 with 2 input bytes and 1 output byte.
TEST(OffsetMap, WorkedExample) {
  // Input byte 0 at offset 3 gives entry 3, bytes 6 and 7 = address 5 and byte number 0; "None"
  // places input byte 1 nowhere; output byte 0 at offset 0 lands in the output half starting at
  // 1024.
  const std::vector<uint8_t> map = MapOf(Nodo({"3", "None"}, {"0"}), {{5, 2, 1}}, 10);
  EXPECT_TRUE(SameBytes(map, Expected({{6, 0x05}, {7, 0x00}, {1024, 0x05}, {1025, 0x00}})));
}

struct LimitCase {
  const char* name;
  int variant;
  std::string offset;
  // Each entry takes two bytes: slave address, then byte number.
  int entry;  // where it lands; -1: nowhere
};
// Names the case after its label instead of dumping the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class OffsetMapPosition : public testing::TestWithParam<LimitCase> {};

// Input byte 1 and output byte 0 of slave 9 at the same position.
TEST_P(OffsetMapPosition, PlacesWithinTheLimitOnly) {
  const LimitCase& c = GetParam();
  const std::vector<uint8_t> map = MapOf(Nodo({"None", c.offset}, {c.offset}), {{9, 2, 1}}, c.variant);
  std::vector<uint8_t> expected(core::kOffsetMapBytes, 0xFF);
  if (c.entry >= 0) {
    // For example, entry 454 puts the input pair at 908 and the output pair at 1024 + 908 = 1932.
    const auto at = static_cast<std::size_t>(2 * c.entry);
    expected[at] = 9;
    expected[at + 1] = 1;
    expected[1024 + at] = 9;
    expected[1024 + at + 1] = 0;
  }
  EXPECT_TRUE(SameBytes(map, expected));
}

// Variants 10 and 5 take offsets 0 to 454, variant 4 takes 0 to 499; 512 would start at byte 1024,
// the output half. A leading blank and a 0x prefix are read; a trailing blank, a sign, an empty
// text and a value past 32 bits are not.
INSTANTIATE_TEST_SUITE_P(
    Offsets, OffsetMapPosition,
    testing::Values(LimitCase{"V10Zero", 10, "0", 0}, LimitCase{"V10Last", 10, "454", 454},
                    LimitCase{"V10Limit", 10, "455", -1}, LimitCase{"V5Last", 5, "454", 454},
                    LimitCase{"V5Limit", 5, "455", -1}, LimitCase{"V4Over455", 4, "455", 455},
                    LimitCase{"V4Last", 4, "499", 499}, LimitCase{"V4Limit", 4, "500", -1},
                    LimitCase{"V4LastEntry", 4, "511", -1}, LimitCase{"V4PastTheHalf", 4, "512", -1},
                    LimitCase{"Negative", 10, "-1", -1}, LimitCase{"None", 10, "None", -1},
                    LimitCase{"Empty", 10, "", -1}, LimitCase{"TrailingBlank", 10, "7 ", -1},
                    LimitCase{"LeadingBlank", 10, " 7", 7}, LimitCase{"Hex", 10, "0x7", 7},
                    LimitCase{"Over32Bits", 4, "4294967296", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OffsetMap, IgnoresWhatNoSlaveReaches) {
  // A row without Offset, rows beyond the byte counts, an element beyond the
  // slaves (without its lists); a position named twice keeps the last byte.
  const std::string nodes = "<Nodo_DNET><ByteIN><row Mnemonic=\"x\"/><row Offset=\"1\"/><row Offset=\"2\"/></ByteIN>"
                            "<ByteOUT><row Offset=\"5\"/></ByteOUT></Nodo_DNET>" +
                            Nodo({"1"}, {}) + "<Nodo_DNET/><Nodo_DNET/>";
  // Slave 3 gets the first element: the row without Offset is skipped, input byte 1 goes to entry
  // 1, input byte 2 exceeds its 2, and its output row exceeds 0. Slave 4 then writes input byte 0
  // to entry 1, leaving bytes 2 and 3 = 4, 0. The two empty elements pair with no slave.
  const std::vector<uint8_t> map = MapOf(nodes, {{3, 2, 0}, {4, 1, 1}}, 10);
  EXPECT_TRUE(SameBytes(map, Expected({{2, 4}, {3, 0}})));
  // With no slaves, no element is read and the map stays all 0xFF.
  EXPECT_TRUE(SameBytes(MapOf(nodes, {}, 10), Expected({})));
}

TEST(OffsetMap, LowByteOfTheByteNumber) {
  std::vector<std::string> in(300, "None");
  in[299] = "40";
  const std::vector<uint8_t> map = MapOf(Nodo(in, {}), {{7, 300, 0}}, 10);
  // Byte number 299 is stored as its low byte, 299 - 256 = 43, at entry 40, bytes 80 and 81.
  EXPECT_TRUE(SameBytes(map, Expected({{80, 7}, {81, 43}})));  // 299 keeps its low byte
}

TEST(OffsetMap, SlaveWithoutItsListsStops) {
  for (const char* node : {"<Nodo_DNET><ByteOUT/></Nodo_DNET>", "<Nodo_DNET><ByteIN/></Nodo_DNET>"}) {
    try {
      // Even with zero byte counts, a slave's element must have both lists.
      MapOf(std::string(node), {{3, 0, 0}}, 10);
      // Reached only if no exception was thrown; any other exception type escapes and fails the
      // test.
      ADD_FAILURE() << node;
    } catch (const core::CompositionError& error) {
      EXPECT_NE(std::string(error.what()).find("DefOffset.xml"), std::string::npos) << error.what();
      // The message names the file and the element, counted from 1.
      EXPECT_NE(std::string(error.what()).find("Nodo_DNET 1"), std::string::npos) << error.what();
    }
  }
}

// ---- Through the composer ----

std::vector<uint8_t> Compose(const fs::path& project, int variant) {
  core::ConfigStore store = StoreFor(project, variant);
  // The returned optional holds an error text; nullopt means the composition succeeded.
  EXPECT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  return ReadBytes(project / "bin" / "bank2.bin");
}

TEST(OffsetMap, WrittenAsBank2) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  EXPECT_TRUE(SameBytes(Compose(project, 10), Expected({})));  // no "DefOffset.xml"
  // The fixture slave has address 3: input byte 0 at 454 lands at 908, input byte 1 at 455 is past
  // variant 10's limit, and output byte 1 at 0 gives 1024 = 3, 1025 = 1.
  Overwrite(project / "DefOffset.xml", "<Define_Offset>" + Nodo({"454", "455"}, {"None", "0"}) + "</Define_Offset>");
  EXPECT_TRUE(SameBytes(Compose(project, 10), Expected({{908, 3}, {909, 0}, {1024, 3}, {1025, 1}})));
}

// The slaves come from "Net_Profi.xml" of the same composition, in file order.
TEST(OffsetMap, FollowsTheNetwork) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_two_slaves_offsets", dir);
  fs::remove(project / "Net_Profi.xml");
  // Without the network file there are no slaves, so nothing is placed.
  EXPECT_TRUE(SameBytes(Compose(project, 10), Expected({})));
}

// Variants 4 and 5 compose their own limits from their own projects.
TEST(OffsetMap, OtherVariants) {
  // Both projects get the worked slave's network (address 3): offset 499 lands at 998 only in
  // variant 4, and 500 is past both limits.
  for (const auto& [name, variant, placed] :
       {std::tuple{"v4_ethernet_ip", 4, std::vector<std::pair<std::size_t, uint8_t>>{{998, 3}, {999, 0}}},
        std::tuple{"v5_devicenet", 5, std::vector<std::pair<std::size_t, uint8_t>>{}}}) {
    test_support::TempDir dir;
    const fs::path project = CopyProject(name, dir);
    fs::copy_file(FixtureProject("v10_worked_slave") / "Net_Profi.xml", project / "Net_Profi.xml");
    Overwrite(project / "DefOffset.xml", "<Define_Offset>" + Nodo({"499", "500"}, {}) + "</Define_Offset>");
    std::vector<uint8_t> expected(core::kOffsetMapBytes, 0xFF);
    for (const auto& [offset, value] : placed) expected[offset] = value;
    EXPECT_TRUE(SameBytes(Compose(project, variant), expected)) << name;
  }
}

TEST(OffsetMap, BadFileStopsAndWritesNothing) {
  const std::pair<const char*, std::string> files[] = {
      {"Unclosed", "<Define_Offset><Nodo_DNET><ByteIN>"},
      {"NoByteIN", "<Define_Offset><Nodo_DNET><ByteOUT/></Nodo_DNET></Define_Offset>"},
      {"NoByteOUT", "<Define_Offset><Nodo_DNET><ByteIN/></Nodo_DNET></Define_Offset>"},
  };
  for (const auto& [name, text] : files) {
    test_support::TempDir dir;
    const fs::path project = CopyProject("v10_worked_slave", dir);
    // Known old contents make any rewrite of either image visible.
    Overwrite(project / "bin" / "bank.bin", "old image");
    Overwrite(project / "bin" / "bank2.bin", "old map");
    Overwrite(project / "DefOffset.xml", text);
    core::ConfigStore store = StoreFor(project, 10);
    const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_NE(error->find("DefOffset.xml"), std::string::npos) << *error;
    EXPECT_EQ(test_support::ReadAll(project / "bin" / "bank.bin"), "old image") << name;
    EXPECT_EQ(test_support::ReadAll(project / "bin" / "bank2.bin"), "old map") << name;
    // Exactly the two old files remain, so a failed composition leaves no new file in "bin".
    EXPECT_EQ(platform::ListFiles(project / "bin").size(), 2u) << name;
  }
}

}  // namespace
