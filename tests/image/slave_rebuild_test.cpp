// A saved slave's modules rebuilt from its GSD file, by the composer's rule
// and by the slave editor's.
#include "profibus/slave_rebuild.h"

#include <gtest/gtest.h>

namespace {


profibus::TGSD_File ModularFile() {
  profibus::TGSD_File gsd;
  gsd.NameFile_GSD = std::filesystem::path(TESSLAR_FIXTURES) / "gsd" / "modular.gsd";
  gsd.Decode_File();
  return gsd;
}

constexpr int32_t kDo16WithPrm = 26;  // 0x21, three parameter bytes 80 14 7F
constexpr int32_t kLong35 = 24;       // 35 identifier bytes

profibus::TModulo Saved(int32_t reference) {
  profibus::TModulo module;
  module.Riferimanto = reference;
  return module;
}

profibus::TModulo_Prm_Data SavedPrm(std::vector<uint8_t> bytes, int32_t length) {
  profibus::TModulo_Prm_Data prm;
  prm.Len_User_Prm_Data = length;
  std::copy(bytes.begin(), bytes.end(), prm.User_Prm_Data.begin());
  return prm;
}

std::vector<uint8_t> PrmOf(const profibus::TModule& module) {
  return std::vector<uint8_t>(module.Ext_User_Prm_Data_Modify.begin(),
                              module.Ext_User_Prm_Data_Modify.begin() + module.Ext_Module_Prm_Data_Len);
}

TEST(SlaveRebuild, ModulesInSlotOrderUnknownOnesDropped) {
  profibus::TGSD_File gsd = ModularFile();
  ASSERT_EQ(gsd.Modules_List.size(), 30u);
  gsd.Selected_Modules.push_back(gsd.Modules_List[0]);  // left from an earlier slave

  profibus::TModulo by_hand = Saved(profibus::kHandModuleReference + 1);
  by_hand.Desc_Mod = "Hand";
  by_hand.Len_Conf_Mod = 40;  // beyond the record: its 21 bytes
  for (std::size_t k = 0; k < by_hand.Data_Conf_Mod.size(); ++k) by_hand.Data_Conf_Mod[k] = static_cast<uint8_t>(k);
  const std::vector<profibus::TModulo> modules = {Saved(kLong35), Saved(99), Saved(kDo16WithPrm), by_hand};
  // The third entry belongs to the third saved module, whatever was dropped before it.
  const std::vector<profibus::TModulo_Prm_Data> prm = {SavedPrm({}, 0), SavedPrm({9, 9, 9}, 3), SavedPrm({1, 2, 5}, 3)};

  profibus::RebuildSelectedModules(modules, prm, gsd);
  ASSERT_EQ(gsd.Selected_Modules.size(), 3u);
  EXPECT_EQ(gsd.Selected_Modules[0].Config.size(), 35u);
  EXPECT_EQ(gsd.Selected_Modules[1].Module_Reference, kDo16WithPrm);
  EXPECT_EQ(PrmOf(gsd.Selected_Modules[1]), (std::vector<uint8_t>{1, 2, 5}));
  const profibus::TModule& hand = gsd.Selected_Modules[2];
  EXPECT_EQ(hand.Mod_Name, "Hand");
  EXPECT_EQ(hand.Module_Reference, profibus::kHandModuleReference + 1);
  EXPECT_EQ(hand.Config, std::vector<uint8_t>(by_hand.Data_Conf_Mod.begin(), by_hand.Data_Conf_Mod.end()));
  EXPECT_EQ(hand.Ext_Module_Prm_Data_Len, 0);
  // The file's own modules keep their defaults.
  EXPECT_EQ(PrmOf(gsd.Modules_List[kDo16WithPrm - 1]), (std::vector<uint8_t>{0x80, 0x14, 0x7F}));
}

TEST(SlaveRebuild, SavedParameterLengthRules) {
  struct Row {
    int32_t saved_length;
    std::vector<uint8_t> expected;
  };
  // Saved bytes count only when their length is the module's; else the file's defaults.
  const Row rows[] = {
      {2, {0x80, 0x14, 0x7F}},
      {3, {1, 2, 3}},
      {4, {0x80, 0x14, 0x7F}},
      {500, {0x80, 0x14, 0x7F}},
      {-4, {0x80, 0x14, 0x7F}},
  };
  for (const Row& row : rows) {
    profibus::TGSD_File gsd = ModularFile();
    profibus::RebuildSelectedModules(std::vector{Saved(kDo16WithPrm)},
                                     std::vector{SavedPrm({1, 2, 3}, row.saved_length)}, gsd);
    ASSERT_EQ(gsd.Selected_Modules.size(), 1u);
    EXPECT_EQ(PrmOf(gsd.Selected_Modules[0]), row.expected) << "saved length " << row.saved_length;
  }
}

TEST(SlaveRebuild, FewerParameterEntriesThanModules) {
  profibus::TGSD_File gsd = ModularFile();
  profibus::Device device;
  device.Mod_Sel = {Saved(1), Saved(kDo16WithPrm)};
  device.Prm_Data_Module = {SavedPrm({7}, 1)};
  profibus::RebuildSelectedModules(device, gsd);
  ASSERT_EQ(gsd.Selected_Modules.size(), 2u);
  EXPECT_EQ(PrmOf(gsd.Selected_Modules[1]), (std::vector<uint8_t>{0x80, 0x14, 0x7F}));
}

}  // namespace
