// The composition as a whole: what is written, when nothing is, the size
// limits, and that one composition owes nothing to the one before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/files.h"
#include "profibus/network_files.h"
#include "store_project.h"
#include "support/file_fault.h"

namespace {

using namespace store_test;

// Creates or truncates the file and writes the text in binary mode. The temporary stream closes at
// the end of the statement, so the bytes are on disk before the next line reads them.
void Overwrite(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

// Sets the Profi_ID element of pargen.xml to the address in decimal. The size tests use it to put
// the master at an address none of their slaves take.
void SetMaster(const fs::path& project, int address) {
  EditXml(project / "pargen.xml", [&](auto root) { SetChildText(root, "Profi_ID", std::to_string(address)); });
}

// With false as the second argument, this fixture gives no error, and both "bin" and g_image stay
// empty.
TEST(DeviceImage, NoConfigurationComposesAndWritesNothing) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  core::ConfigStore store = StoreFor(project, 10);
  EXPECT_EQ(core::UpdateDeviceImages(store, false), std::nullopt);
  EXPECT_TRUE(platform::ListFiles(project / "bin").empty());
  EXPECT_TRUE(store.g_image.empty());
}

// Variant 2 writes only "bank.bin". The stale "bank2.bin" keeps its text, while "bank.bin" holds
// exactly the composed image.
TEST(DeviceImage, VariantWithoutSecondImageLeavesItAlone) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v2_ethernet", dir);
  Overwrite(project / "bin" / "bank2.bin", "earlier build");
  core::ConfigStore store = StoreFor(project, 2);
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  EXPECT_EQ(test_support::ReadAll(project / "bin" / "bank2.bin"), "earlier build");
  EXPECT_EQ(ReadBytes(project / "bin" / "bank.bin"), store.g_image);
}

// With the "bin" folder gone, the write reports an error that names "bank.bin" and says it was not
// written. The folder must not be created by the write.
TEST(DeviceImage, MissingBinFolderIsReported) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  fs::remove_all(project / "bin");
  core::ConfigStore store = StoreFor(project, 10);
  const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("not written"), std::string::npos) << *error;
  EXPECT_NE(error->find("bank.bin"), std::string::npos) << *error;
  EXPECT_FALSE(fs::exists(project / "bin"));
}

// The two images go out together: a failure on the second keeps the first old.
class ImagePair : public testing::Test {
 protected:
  // Both targets get known old contents before the store is built, so every failure test can check
  // that they survive. BuildDeviceImage must run before WriteDeviceImageFiles, since writing after
  // a failed composition throws (see StoppedCompositionLeavesNothingToWrite).
  void SetUp() override {
    project_ = CopyProject("v10_worked_slave", dir_);
    Overwrite(bin() / "bank.bin", "old image");
    Overwrite(bin() / "bank2.bin", "old map");
    store_.emplace(StoreFor(project_, 10));
    store_->BuildDeviceImage();
    // Fills the offset map to its full kOffsetMapBytes length with 0xFF, so "bank2.bin" has a
    // known content of fixed size.
    store_->g_offset_map.assign(core::kOffsetMapBytes, 0xFF);  // as the offset-map builder leaves it
  }
  fs::path bin() const { return project_ / "bin"; }
  // "bank.bin" must hold the old image. "bank2.bin" is checked only while it is still a regular
  // file, since some tests remove it or put a directory there. The error_code overload keeps a
  // missing file from throwing.
  void ExpectOldFilesOnly() {
    EXPECT_EQ(test_support::ReadAll(bin() / "bank.bin"), "old image");
    std::error_code ec;
    if (fs::is_regular_file(bin() / "bank2.bin", ec)) {
      EXPECT_EQ(test_support::ReadAll(bin() / "bank2.bin"), "old map");
    }
    // Only the two targets may remain; a third entry would be a temporary or kept-aside file.
    EXPECT_LE(platform::ListFiles(bin()).size(), 2u);  // no temporary file left
  }

  test_support::TempDir dir_;
  fs::path project_;
  // Optional so the store can be built in SetUp once project_ is set.
  std::optional<core::ConfigStore> store_;
};

// Besides the contents, the mode of the new "bank2.bin" must be what a plain create under the
// current umask gives.
TEST_F(ImagePair, BothWritten) {
  store_->WriteDeviceImageFiles();
  EXPECT_EQ(ReadBytes(bin() / "bank.bin"), store_->g_image);
  EXPECT_EQ(ReadBytes(bin() / "bank2.bin"), store_->g_offset_map);
  struct stat st {};
  ASSERT_EQ(::stat((bin() / "bank2.bin").c_str(), &st), 0);
  // The umask can only be read by setting it, so it is set to 0 and then set straight back. With a
  // umask of 022, the expected mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// A non-empty directory now stands where "bank2.bin" goes, so it cannot be replaced. The FileError
// must name that path, and "bank.bin" must keep the old image because the pair is written
// together.
TEST_F(ImagePair, SecondTargetNotReplaceable) {
  fs::remove(bin() / "bank2.bin");
  fs::create_directories(bin() / "bank2.bin" / "inside");
  try {
    store_->WriteDeviceImageFiles();
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.path(), bin() / "bank2.bin");
  }
  ExpectOldFilesOnly();
}

// The second rename fails after the first went through: the old "bank.bin"
// is back beside the old "bank2.bin", or beside none if there was none.
TEST_F(ImagePair, SecondRenameFails) {
  // Two passes on the same fixture. With "bank2.bin" present, the "replace" step is made to fail;
  // without it, the "fill" step is. A hits() of 1 shows the fault was reached exactly once.
  for (const bool second_existed : {true, false}) {
    SCOPED_TRACE(second_existed);
    // The first pass leaves "bank2.bin" holding "old map", so the second pass removes it itself to
    // test the case where none existed.
    if (!second_existed) fs::remove(bin() / "bank2.bin");
    test_support::ScopedFileFault fault(second_existed ? "replace" : "fill", bin() / "bank2.bin");
    EXPECT_THROW(store_->WriteDeviceImageFiles(), platform::FileError);
    EXPECT_EQ(fault.hits(), 1);
    EXPECT_EQ(test_support::ReadAll(bin() / "bank.bin"), "old image");
    if (second_existed) {
      EXPECT_EQ(test_support::ReadAll(bin() / "bank2.bin"), "old map");
      // After the failure, "bin" holds exactly the two old files, with nothing temporary or kept
      // aside.
      EXPECT_EQ(platform::ListFiles(bin()), (std::vector<std::string>{"bank.bin", "bank2.bin"}));
    } else {
      // With no earlier "bank2.bin", none may appear, not even an empty one.
      EXPECT_EQ(platform::ListFiles(bin()), std::vector<std::string>{"bank.bin"});
    }
  }
}

// Both images stand, but a file the write no longer needs stays: an old
// image kept aside, or a second name of a new one left by the link that put
// it where no rename that must not replace is taken. The message says the
// image was written and names each file for what it holds.
TEST_F(ImagePair, FileLeftOverIsNamedForWhatItHolds) {
  using Refusal = test_support::ScopedFileFault::Refusal;
  // One file expected to stay beside its target. It is either the old content kept aside or
  // another hard link to the new content.
  struct Left {
    const char* target;
    bool old;  // the old file, else a second name of the new one
  };
  struct Case {
    const char* name;
    bool bank_there;
    bool map_there;
    std::vector<std::pair<std::string, std::string>> faults;  // step, target
    // Steps refused with the given error number, in addition to the EIO faults.
    std::vector<Refusal> refused;
    const char* what_stays;
    std::vector<Left> left;  // in the order named
  };
  const Case cases[] = {
      {"OldImage", true, true, {{"remove kept", "bank.bin"}}, {}, "the old one was", {{"bank.bin", true}}},
      {"SecondNameOfTheNewMap", true, false, {{"remove temporary", "bank2.bin"}}, {{"fill", EINVAL}},
       "a second name of the new one was", {{"bank2.bin", false}}},
      {"BothOld", true, true, {{"remove kept", "bank.bin"}, {"remove kept", "bank2.bin"}}, {}, "the old ones were",
       {{"bank.bin", true}, {"bank2.bin", true}}},
      {"SecondNameOfTheNewImageAndTheOldMap", false, true,
       {{"remove temporary", "bank.bin"}, {"remove kept", "bank2.bin"}}, {{"fill", EINVAL}},
       "the old one and a second name of the new one were", {{"bank.bin", false}, {"bank2.bin", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh "bin" holding only the old files it names. store_ keeps the
    // composition from SetUp, so the expected bytes are the same in every case.
    fs::remove_all(bin());
    fs::create_directories(bin());
    if (c.bank_there) Overwrite(bin() / "bank.bin", "old image");
    if (c.map_there) Overwrite(bin() / "bank2.bin", "old map");
    std::vector<std::pair<std::string, fs::path>> faults;
    for (const auto& [step, target] : c.faults) faults.emplace_back(step, bin() / target);
    std::optional<std::string> error;
    {
      test_support::ScopedFileFault fault(faults, EIO, c.refused);
      error = core::UpdateDeviceImages(*store_, true);
      // Checked inside the block, while the fault object still exists.
      EXPECT_EQ(fault.hits(), static_cast<int>(faults.size()));
    }
    ASSERT_TRUE(error.has_value());
    // Both targets must hold the new bytes whatever is left over, so the error here reports only a
    // clean-up that failed.
    EXPECT_EQ(ReadBytes(bin() / "bank.bin"), store_->g_image);
    EXPECT_EQ(ReadBytes(bin() / "bank2.bin"), store_->g_offset_map);
    // Two targets plus one extra file per expected leftover; for example, BothOld expects 4
    // entries.
    EXPECT_EQ(platform::ListFiles(bin()).size(), 2 + c.left.size());
    std::vector<std::string> named;
    for (const Left& left : c.left) {
      // The one other name beside the target.
      fs::path file;
      // A leftover is found by the prefix of its target name plus "." (rfind at position 0 is a
      // starts-with test). The prefix "bank.bin." cannot match a name beginning "bank2.bin".
      for (const std::string& name : platform::ListFiles(bin())) {
        if (name.rfind(std::string(left.target) + ".", 0) == 0) file = bin() / name;
      }
      ASSERT_FALSE(file.empty()) << left.target;
      const fs::path target = bin() / left.target;
      if (left.old) {
        EXPECT_EQ(test_support::ReadAll(file), left.target == std::string("bank.bin") ? "old image" : "old map");
      } else {
        // A second name must be the very same file as the target, which fs::equivalent checks by
        // identity, not by content.
        EXPECT_TRUE(fs::equivalent(file, target));
      }
      named.push_back("\"" + file.string() + "\" (" + (left.old ? "the old file of \"" : "a second name of \"") +
                      target.string() + "\")");
    }
    // The first leftover is the one whose removal failed; the rest follow "; left over: " and are
    // separated by ", ". For BothOld the message reads: "...the old ones were not removed: Cannot
    // remove "<bank.bin leftover>" (the old file of "<bank.bin>"): Input/output error; left over:
    // "<bank2.bin leftover>" (the old file of "<bank2.bin>")".
    std::string expected = "The device image was written, but " + std::string(c.what_stays) +
                           " not removed: Cannot remove " + named[0] + ": Input/output error";
    for (std::size_t i = 1; i < named.size(); ++i) expected += (i == 1 ? "; left over: " : ", ") + named[i];
    EXPECT_EQ(*error, expected);
  }
}

// Each step that can fail the write is named in the message; the old files stay.
TEST_F(ImagePair, FailingStepIsNamed) {
  using Refusal = test_support::ScopedFileFault::Refusal;
  // fault is the step name the fault object knows, and step is the one the message prints. They
  // differ only in the row whose fault is "link new" while the message says "link".
  struct Case {
    const char* step;  // as the message names it
    const char* fault;
    const char* target;
    bool map_there;
    std::vector<Refusal> refused;
  };
  // Some rows also refuse other steps with the given error numbers, yet the faulted step must
  // still be hit exactly once.
  const Case cases[] = {
      {"reserve", "reserve", "bank.bin", true, {}},
      {"move aside", "move aside", "bank.bin", true, {{"link", EPERM}}},
      {"replace", "replace", "bank2.bin", true, {}},
      {"fill", "fill", "bank2.bin", false, {}},
      {"link", "link new", "bank2.bin", false, {{"fill", EINVAL}}},
      {"claim", "claim", "bank2.bin", false, {{"fill", ENOSYS}, {"link new", EOPNOTSUPP}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Rows that fault a step taken when no map exists remove "bank2.bin" first. The end of each
    // pass writes it back, so the next row starts with both old files.
    if (!c.map_there) fs::remove(bin() / "bank2.bin");
    std::optional<std::string> error;
    {
      test_support::ScopedFileFault fault({{c.fault, bin() / c.target}}, EIO, c.refused);
      error = core::UpdateDeviceImages(*store_, true);
      EXPECT_EQ(fault.hits(), 1);
    }
    // The message names the step and the quoted target, and ends with the EIO text. For example:
    // "The device image was not written: Cannot reserve "<bin>/bank.bin": Input/output error".
    EXPECT_EQ(error, "The device image was not written: Cannot " + std::string(c.step) + " \"" +
                         (bin() / c.target).string() + "\": Input/output error");
    ExpectOldFilesOnly();
    // There is one file fewer when "bank2.bin" was removed before the write, so a failed write
    // must not leave an empty map behind.
    EXPECT_EQ(platform::ListFiles(bin()).size(), c.map_there ? 2u : 1u);
    Overwrite(bin() / "bank2.bin", "old map");
  }
}

// A failure whose clean-up cannot put everything back: the message says file
// by file what each holds, new, as it was or missing, and where an old file
// is kept, so the two are not taken for a pair and no old file is lost.
TEST_F(ImagePair, PairNotPutBackIsNamedFileByFile) {
  const fs::path bank = bin() / "bank.bin";
  const fs::path map = bin() / "bank2.bin";
  struct Case {
    const char* name;
    bool bank_there;
    std::vector<std::pair<std::string, fs::path>> faults;
    std::string message;  // {bank}, {map}, {kept} (the old file kept aside)
    bool bank_new;        // else missing
    std::optional<std::string> map_after;
    std::string kept;  // what the old file kept aside holds
  };
  const Case cases[] = {
      {"OldImageNotPutBack", true, {{"replace", map}, {"put back", bank}},
       "written only in part: {bank} is new and its old file is kept as {kept}, {map} is as it was: "
       "Cannot replace {map}: Input/output error; left over: {kept} (the old file of {bank})",
       true, "old map", "old image"},
      {"NewImageNotRemovedOldMapNotPutBack", false,
       {{"remove new", bank}, {"link", map}, {"replace", map}, {"put back", map}},
       "written only in part: {bank} is new, {map} is missing and its old file is kept as {kept}: "
       "Cannot replace {map}: Input/output error; left over: {bank} (a new file where none was), {kept} (the old file "
       "of {map})",
       true, std::nullopt, "old map"},
      // Without a link the old image is moved aside; its put-back fails too.
      {"OldImageMovedAsideNotPutBack", true, {{"link", bank}, {"replace", bank}, {"put back", bank}},
       "not written: {bank} is missing and its old file is kept as {kept}, {map} is as it was: "
       "Cannot replace {bank}: Input/output error; left over: {kept} (the old file of {bank})",
       false, "old map", "old image"},
  };
  // Wraps a path in double quotes, as the message prints it.
  const auto quoted = [](const fs::path& path) { return "\"" + path.string() + "\""; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(bin());
    fs::create_directories(bin());
    if (c.bank_there) Overwrite(bank, "old image");
    Overwrite(map, "old map");
    std::optional<std::string> error;
    {
      // Every listed step fails here; the expected messages show the reported one failing with
      // "Input/output error".
      test_support::ScopedFileFault fault(c.faults);
      error = core::UpdateDeviceImages(*store_, true);
      EXPECT_EQ(fault.hits(), static_cast<int>(c.faults.size()));
    }
    ASSERT_TRUE(error.has_value());
    std::error_code ec;
    // "bank.bin" must be either new or absent. The error_code overload returns false rather than
    // throwing if the check itself fails.
    EXPECT_EQ(fs::exists(bank, ec), c.bank_new);
    if (c.bank_new) {
      EXPECT_EQ(ReadBytes(bank), store_->g_image);
    }
    // The map is compared as an optional, so a missing file matches nullopt in
    // NewImageNotRemovedOldMapNotPutBack.
    EXPECT_EQ(fs::exists(map, ec) ? std::optional(test_support::ReadAll(map)) : std::nullopt, c.map_after);
    fs::path kept;
    // Any name other than the two targets counts as the kept old file and must hold the old
    // content. The last one found fills {kept}.
    for (const std::string& name : platform::ListFiles(bin())) {
      if (name == "bank2.bin" || name == "bank.bin") continue;
      kept = bin() / name;
      EXPECT_EQ(test_support::ReadAll(kept), c.kept);
    }
    ASSERT_FALSE(kept.empty());
    std::string expected = "The device image was " + c.message;
    // Each placeholder is replaced at every occurrence, and the search restarts from the beginning
    // after each replacement.
    for (const auto& [token, path] : {std::pair{"{bank}", bank}, std::pair{"{map}", map}, std::pair{"{kept}", kept}}) {
      for (std::size_t at; (at = expected.find(token)) != std::string::npos;) {
        expected.replace(at, std::string_view(token).size(), quoted(path));
      }
    }
    EXPECT_EQ(*error, expected);
  }
}

TEST_F(ImagePair, DiskFullOnSecondImage) {
  // With 8000 map bytes against a 6000-byte limit, only "bank2.bin" crosses the limit. The image
  // of this fixture is 4624 bytes (see WorkedValues), so it fits.
  store_->g_offset_map.assign(8000, 0xFF);  // larger than bank.bin, so only it is cut short
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with EFBIG instead of ending the
  // process.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 6000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The error is captured rather than asserted inside the try, so the limit and the handler are
  // restored before any ASSERT can leave the test early.
  std::optional<platform::FileError> failure;
  try {
    store_->WriteDeviceImageFiles();
  } catch (const platform::FileError& error) {
    failure = error;
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->path(), bin() / "bank2.bin");
  // EFBIG shows that the failure came from the size limit.
  EXPECT_EQ(failure->error_number(), EFBIG);
  ExpectOldFilesOnly();
}

// A failed composition after a good one discards the earlier image. Writing then throws
// logic_error, and "bin" stays empty.
TEST(DeviceImage, StoppedCompositionLeavesNothingToWrite) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  core::ConfigStore store = StoreFor(project, 10);
  store.BuildDeviceImage();
  // Removing Index_N from the first device makes the next BuildDeviceImage throw CompositionError.
  EditXml(project / "Net_Profi.xml", [](auto root) { RemoveChild(NthDevice(root, 0), "Index_N"); });
  EXPECT_THROW(store.BuildDeviceImage(), core::CompositionError);
  EXPECT_THROW(store.WriteDeviceImageFiles(), std::logic_error);
  EXPECT_TRUE(platform::ListFiles(project / "bin").empty());
}

TEST(DeviceImage, NothingCarriesOverToTheNextComposition) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_two_slaves", dir);
  core::ConfigStore store = StoreFor(project, 10);
  store.BuildDeviceImage();
  // Two slaves give 4719 bytes. Without any network file, the size falls back to 4608, the size of
  // an image with no slaves.
  ASSERT_EQ(store.g_image.size(), 4719u);
  fs::remove(project / "Net_Profi.xml");
  store.BuildDeviceImage();
  ASSERT_EQ(store.g_image.size(), 4608u);
  // The expected station table is all zeros except the first byte of entry 2, which holds
  // kStationMaster.
  std::vector<uint8_t> table(core::kStationTableBytes, 0);
  table[2 * core::kStationEntryBytes] = core::kStationMaster;
  EXPECT_TRUE(SameBytes(Slice(store.g_image, core::kImageHeaderBytes, core::kStationTableBytes), table));
  // Every SIIP entry from the first composition must be cleared, not just the ones the new network
  // overwrites.
  for (const core::SIIP& siip : store.g_siip) EXPECT_FALSE(siip.Exist);
}

// A network whose image has exactly `size` bytes, slave by slave as large as
// the blocks allow. Without GSD file (variant 10) a slave has 7 + user
// parameter bytes, no configuration and its output bytes; with one
// (variant 0) also up to 255 configuration bytes from modules made by hand.
profibus::Device BigSlave(int32_t address, std::size_t user, std::size_t config, int32_t out, const char* gsd) {
  // ID_Modbus equals ID. Parameter bytes come only from Prm_Data_Modify, which gets `user` bytes
  // of 0x5A, while Prm_Data_Len stays 0.
  profibus::Device d;
  d.ID = address;
  d.ID_Modbus = address;
  d.Nome_GDS = gsd;
  d.Model_N = "Big";
  d.Vendor_N = "Fixture";
  d.Index_N = 0x4242;
  d.Prm_Data_Len = 0;
  d.Prm_Data_Modify.assign(user, 0x5A);
  d.Num_Inp = 0;
  d.Num_Out = out;
  d.Min_Slave_Intervall = 1;
  // Splits `config` bytes into hand-made modules of at most kHandConfigBytes each, with the last
  // taking the remainder. A config of 0 adds no modules.
  for (std::size_t done = 0; done < config;) {
    profibus::TModulo module;
    module.Riferimanto = profibus::kHandModuleReference;
    module.Len_Conf_Mod = static_cast<int32_t>(std::min<std::size_t>(profibus::kHandConfigBytes, config - done));
    module.Data_Conf_Mod.fill(0x10);
    done += static_cast<std::size_t>(module.Len_Conf_Mod);
    d.Mod_Sel.push_back(module);
    // One empty parameter entry per module keeps Prm_Data_Module as long as Mod_Sel.
    d.Prm_Data_Module.emplace_back();
  }
  return d;
}

// Writes the network file, then composes. On failure it returns the CompositionError text and
// leaves *size untouched; on success it sets *size.
std::optional<std::string> ComposeNetwork(const fs::path& project, int variant,
                                          const std::vector<profibus::Device>& net, std::size_t* size) {
  profibus::NetProfiDocument(net).SaveFile(project / "Net_Profi.xml");
  core::ConfigStore store = StoreFor(project, variant);
  try {
    store.BuildDeviceImage();
  } catch (const core::CompositionError& error) {
    return std::string(error.what());
  }
  *size = store.g_image.size();
  return std::nullopt;
}

TEST(DeviceImage, Variant10FitsBelow64KiB) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_defaults", dir);
  SetMaster(project, 125);
  // 123 slaves at 493 bytes give 60639, and 4608 bytes for an image with no slaves leave 288 of
  // 65535 for the last slave. That slave's 23 user bytes against 228 make it 205 bytes smaller
  // than 493. Each delta moves the size by one byte, so at 65536 the error must name both numbers.
  for (const int delta : {-1, 0, 1}) {
    std::vector<profibus::Device> net;
    for (int a = 0; a < 123; ++a) net.push_back(BigSlave(a, 228, 0, 255, "none.gsd"));  // 493 bytes each
    net.push_back(BigSlave(123, static_cast<std::size_t>(23 + delta), 0, 255, "none.gsd"));
    std::size_t size = 0;
    const std::optional<std::string> error = ComposeNetwork(project, 10, net, &size);
    if (delta <= 0) {
      ASSERT_EQ(error, std::nullopt);
      EXPECT_EQ(size, static_cast<std::size_t>(65535 + delta));
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_NE(error->find("65536"), std::string::npos) << *error;
      EXPECT_NE(error->find("65535"), std::string::npos) << *error;
    }
  }
}

TEST(DeviceImage, EveryVariantFitsTheImageBuffer) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v0_modbus", dir);
  // Puts the master at 126, above the slave addresses 0 to 124.
  SetMaster(project, 126);
  // 124 slaves at 768 bytes give 95232, and with 4608 that leaves 161 of 100001 for the last
  // slave. Having no user or configuration bytes, that slave carries 151 output bytes plus 10. A
  // delta of +1 gives 100002, which must fail and name the limit.
  for (const int delta : {-1, 0, 1}) {
    std::vector<profibus::Device> net;
    for (int a = 0; a < 124; ++a) net.push_back(BigSlave(a, 248, 255, 255, "fx.gsd"));  // 768 bytes each
    net.push_back(BigSlave(124, 0, 0, 151 + delta, "fx.gsd"));
    std::size_t size = 0;
    const std::optional<std::string> error = ComposeNetwork(project, 0, net, &size);
    if (delta <= 0) {
      ASSERT_EQ(error, std::nullopt);
      EXPECT_EQ(size, static_cast<std::size_t>(100001 + delta));
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_NE(error->find("100002"), std::string::npos) << *error;
      EXPECT_NE(error->find("100001"), std::string::npos) << *error;
    }
  }
}

// One slave with 248 user, 255 configuration and 255 output bytes adds exactly three 256-byte
// blocks, the 768 per slave used above.
TEST(DeviceImage, LongestBlocksFit) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v0_modbus", dir);
  std::size_t size = 0;
  ASSERT_EQ(ComposeNetwork(project, 0, {BigSlave(3, 248, 255, 255, "fx.gsd")}, &size), std::nullopt);
  EXPECT_EQ(size, core::kImageHeaderBytes + core::kStationTableBytes + 3 * 256);
}

}  // namespace
