/*
 * Tests creating and listing configuration folders under a PROJECTS root. CreateConfiguration
 * returns 0 on success. It returns 28 for empty or dot names, names padded with blanks or holding
 * a separator or other refused character, and a missing root. It returns 29 for a name that
 * matches an existing folder in any letter case. ListConfigurations, Search_Open_Conf and
 * CurrentConfigName are checked for sorted names, case-blind lookup and how a project folder
 * relates to its root.
 */
#include "core/configurations.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

TEST(Configurations, NewChecksTheNameThenCreatesFolderAndBin) {
  TempDir root;
  std::filesystem::create_directory(root.path() / "Demo");
  // Every name here must be refused, and none may leave a folder behind.
  const std::pair<const char*, int> cases[] = {
      {"", 28},   {".", 28},    {"..", 28},  {" Demo", 28}, {"Demo ", 28}, {"a/b", 28},  {"x\\y", 28},
      {"a:b", 28}, {"a*b", 28}, {"a?b", 28}, {"a\"b", 28},  {"a<b", 28},   {"a|b", 28},  {"a\tb", 28},
      {"Demo", 29}, {"demo", 29}, {"DEMO", 29},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(core::CreateConfiguration(root.path(), name), text) << '"' << name << '"';
  }
  // Nothing was created by the refusals.
  EXPECT_EQ(platform::ListSubfolders(root.path()), std::vector<std::string>{"Demo"});

  EXPECT_EQ(core::CreateConfiguration(root.path(), "Demo2"), 0);
  EXPECT_TRUE(platform::IsFolder(root.path() / "Demo2" / "bin"));
  // A name holding non-ASCII UTF-8 bytes is accepted.
  EXPECT_EQ(core::CreateConfiguration(root.path(), "Plant N\xC2\xB0" "3"), 0);
  // A missing PROJECTS folder is a failure, not created on the way.
  EXPECT_EQ(core::CreateConfiguration(root.path() / "missing", "A"), 28);
  EXPECT_FALSE(platform::IsFolder(root.path() / "missing"));
}

TEST(Configurations, OpenListsFoldersSortedAndFindsTheActiveOne) {
  TempDir root;
  for (const char* name : {"beta", "Demo", "alpha"}) std::filesystem::create_directory(root.path() / name);
  root.Write("plain.xml", "x");  // plain files are not configurations
  const auto names = core::ListConfigurations(root.path());
  // Sorting ignores letter case, so Demo comes after alpha and beta.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "Demo"}));
  // Lookup ignores case and returns the index, 2 for Demo; it returns -1 when the name is absent
  // or the list is empty.
  EXPECT_EQ(core::Search_Open_Conf(names, "DEMO"), 2);
  EXPECT_EQ(core::Search_Open_Conf(names, "gamma"), -1);
  EXPECT_EQ(core::Search_Open_Conf({}, ""), -1);
  EXPECT_EQ(core::CurrentConfigName(root.path(), root.path() / "Demo"), "Demo");
  // The root itself names no configuration.
  EXPECT_EQ(core::CurrentConfigName(root.path(), root.path()), "");
  // A folder whose path merely starts with the root's text is not inside it, so no name comes
  // back.
  EXPECT_EQ(core::CurrentConfigName("/r/PROJECTS", "/r/PROJECTSX/a"), "");
}

}  // namespace
