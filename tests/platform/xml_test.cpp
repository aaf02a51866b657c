/*
 * Tests the XML wrapper end to end. Parsing finds the root past declarations, comments,
 * instructions, a doctype or a byte order mark. Lookups return the first child of a name, while
 * lists and the element walk keep elements only, and Attributes reads several names in one pass to
 * match one-by-one Attribute calls. Writing gives compact output with attributes in insertion
 * order, escaped text and trailing comments after the root. Parse errors are XmlError naming the
 * source, and a missing file is FileError.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using platform::XmlDocument;

TEST(Xml, RootIsTheFirstElementWhateverStandsBefore) {
  for (const char* prefix : {"", "<?xml version=\"1.0\"?>", "<!-- note -->", "<?pi x?>\n",
                             "<!DOCTYPE r>", "\xEF\xBB\xBF"}) {
    // A comment after the root must not disturb parsing either.
    const XmlDocument doc = XmlDocument::Parse(std::string(prefix) + "<r><a>1</a></r><!-- after -->");
    EXPECT_EQ(doc.Root().Name(), "r") << prefix;
    EXPECT_EQ(doc.Root().Child("a").Text(), "1") << prefix;
  }
}

TEST(Xml, ValuesByNameListsByPosition) {
  const XmlDocument doc = XmlDocument::Parse(
      "<r><x>first</x><!-- c --><y a=\"1\" b=\"&amp;2\"> raw text </y><x>second</x></r>");
  const platform::XmlNode root = doc.Root();
  EXPECT_EQ(root.Child("x").Text(), "first");  // the first of its name
  EXPECT_EQ(root.Child("y").Text(), " raw text ");  // not trimmed
  // Entities are decoded in attribute values.
  EXPECT_EQ(root.Child("y").Attribute("b"), "&2");
  EXPECT_EQ(root.Child("y").Attribute("c"), std::nullopt);
  // An absent child reads as a false node and as a nullopt text; through Path it reads as an empty
  // text rather than an error.
  EXPECT_FALSE(root.Child("z"));
  EXPECT_EQ(root.ChildText("z"), std::nullopt);
  EXPECT_EQ(root.Path({"z", "q"}).Text(), "");
  const auto children = root.Children();  // comments are not list items
  // The three are x, y and the second x, in document order.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[2].Text(), "second");

  // The walk one element at a time passes over the same nodes as the list.
  const XmlDocument mixed = XmlDocument::Parse("<r><!-- c --><?pi?>text<x/><!-- c --><y/><![CDATA[z]]>tail</r>");
  std::vector<std::string> walked;
  for (platform::XmlNode node = mixed.Root().FirstChildElement(); node; node = node.NextElement()) {
    walked.push_back(node.Name());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"x", "y"}));
  // A leaf element and a default node both have no first child element.
  EXPECT_FALSE(mixed.Root().Child("x").FirstChildElement());
  EXPECT_FALSE(platform::XmlNode().FirstChildElement());
}

TEST(Xml, AttributesInOnePassReadAsOneByOne) {
  constexpr std::string_view kNames[] = {"a", "b", "c", "d"};
  // The rows cover names in order and reversed, a duplicate, an unrequested name, an empty value,
  // and no attributes. For the duplicate, the one-pass value must be whichever one Attribute
  // returns.
  for (const char* row : {"<row a=\"1\" b=\"2\" c=\"3\" d=\"4\"/>", "<row d=\"4\" c=\"3\" b=\"2\" a=\"1\"/>",
                          "<row b=\"2\" x=\"0\" b=\"twice\" d=\"\"/>", "<row c=\"3\" a=\"1\" c=\"again\"/>", "<row/>"}) {
    const XmlDocument doc = XmlDocument::Parse(row);
    const platform::XmlNode node = doc.Root();
    std::array<std::string_view, std::size(kNames)> values;
    // Attributes must overwrite every slot, setting names it does not find to empty.
    values.fill("stale");  // what a row before left there
    // Bit k of the result is set when kNames[k] is present, so d="" sets its bit while an absent d
    // does not.
    const std::uint64_t found = node.Attributes(kNames, values);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::optional<std::string> one = node.Attribute(kNames[k]);
      EXPECT_EQ((found >> k) & 1, one ? 1u : 0u) << row << " " << kNames[k];
      EXPECT_EQ(values[k], one.value_or("")) << row << " " << kNames[k];
    }
  }
}

TEST(Xml, WritesWholeWithoutDeclarationOrIndentationAttributesInOrder) {
  XmlDocument doc;
  platform::XmlNode root = doc.CreateRoot("Root");
  platform::XmlNode item = root.AppendChild("Item");
  item.SetAttribute("z", "1");
  item.SetAttribute("a", "<&\">");
  root.AppendTextChild("Text", "a & b < c");
  root.AppendTextChild("Empty", "");
  doc.AppendComment("SW_VERSION = 1.000");
  // The output has no declaration or whitespace, and z stays before a as set. In the attribute, <,
  // & and " are escaped but > is not; in text, & and < are escaped; an empty text child is
  // self-closing.
  EXPECT_EQ(doc.ToString(),
            "<Root><Item z=\"1\" a=\"&lt;&amp;&quot;>\"/><Text>a &amp; b &lt; c</Text><Empty/></Root>"
            "<!--SW_VERSION = 1.000-->");
  // Creating the root again clears what was there.
  doc.CreateRoot("Other");
  EXPECT_EQ(doc.ToString(), "<Other/>");
}

TEST(Xml, RoundTripsUtf8Text) {
  XmlDocument doc;
  doc.CreateRoot("r").AppendTextChild("t", "N\xC2\xB0 \xC3\xA9");
  // Non-ASCII UTF-8 text survives writing and parsing unchanged.
  EXPECT_EQ(XmlDocument::Parse(doc.ToString()).Root().Child("t").Text(), "N\xC2\xB0 \xC3\xA9");
}

TEST(Xml, ErrorsNameTheSource) {
  test_support::TempDir dir;
  const auto file = dir.Write("broken.xml", "<r><a></r>");
  try {
    XmlDocument::LoadFile(file);
    FAIL() << "no error";
  } catch (const platform::XmlError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.xml"), std::string::npos) << error.what();
  }
  // A missing file fails on reading with FileError, while empty text is a parse error.
  EXPECT_THROW(XmlDocument::LoadFile(dir.path() / "missing.xml"), platform::FileError);
  EXPECT_THROW(XmlDocument::Parse(""), platform::XmlError);
}

}  // namespace
