/*
 * Tests IniFile::Parse and Value. Section and key names match regardless of case, and keys before
 * the first section belong to none. A line starting with ';' is skipped, and the first of several
 * equal keys wins. Surrounding blanks and one pair of quotes are stripped. CR, LF and CRLF all end
 * lines. A byte such as 0xE9 that is not UTF-8 comes back as its UTF-8 form.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsSectionsAndKeysIgnoringCase) {
  const auto ini = platform::IniFile::Parse(
      "; comment\r\n"
      "projectname=outside\r\n"
      "[LastProj]\r\n"
      "  ProjectName =  \"\\Demo\\x\"  \r\n"
      "[Settings]\r\n"
      "IP_ADDRESS=10.0.0.9\r\n"
      ";IP_ADDRESS=1.1.1.1\r\n"
      "IP_ADDRESS=10.0.0.10\r\n");
  EXPECT_EQ(ini.Value("lastproj", "projectname"), "\\Demo\\x");  // '\' is ordinary
  EXPECT_EQ(ini.Value("SETTINGS", "ip_address"), "10.0.0.9");      // the first one
  EXPECT_EQ(ini.Value("Settings", "LANGUAGE"), std::nullopt);
  EXPECT_EQ(ini.Value("Other", "projectname"), std::nullopt);
}

TEST(IniFile, ValueQuotesAndEncodings) {
  EXPECT_EQ(platform::IniFile::Parse("[s]\nk=\"\"x\"\"\n").Value("s", "k"), "\"x\"");  // one pair only
  EXPECT_EQ(platform::IniFile::Parse("[s]\nk=\"x\n").Value("s", "k"), "\"x");
  EXPECT_EQ(platform::IniFile::Parse("[s]\nk=\n").Value("s", "k"), "");
  EXPECT_EQ(platform::IniFile::Parse("[s]\rk=caf\xE9\r").Value("s", "k"), "caf\xC3\xA9");
  // The length is given explicitly because the text holds zero bytes. It is UTF-16LE: FF FE, then
  // each ASCII character followed by a zero byte.
  EXPECT_EQ(platform::IniFile::Parse(std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0v\0", 16)).Value("s", "k"), "v");
  EXPECT_EQ(platform::IniFile::Parse("[s\nk=v\n").Value("s", "k"), std::nullopt);  // broken header
}

}  // namespace
