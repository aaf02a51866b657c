/*
 * Tests Controllo_Dati, the check of a pargen form for a variant 0..10. It returns nullopt when
 * the form passes, or the first failure as a language text index. When kNoLangText is the index,
 * the failure carries a fixed text instead. Each parameterised row starts from
 * PargenDefaults(variant), which passes, applies one edit and expects one exact result. The table
 * therefore pins down both the accepted range of each box and the order in which the form's rows
 * are checked. The PrintTo overloads make gtest print failures and test names readably, and
 * Message() turns a failure into the user's text.
 */
#include "gateway/pargen_check.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/language.h"
#include "pargen_test_forms.h"

namespace gateway {
// gtest finds this overload by argument-dependent lookup, so it has to live in namespace gateway
// beside PargenCheckFailure.
void PrintTo(const PargenCheckFailure& failure, std::ostream* out) {
  *out << "{" << failure.text_index << ", \"" << failure.extra << "\"}";
}
}  // namespace gateway

namespace {

using gateway::Controllo_Dati;
using gateway::PargenCheckFailure;
using gateway::PargenForm;

using Expected = std::optional<PargenCheckFailure>;
// A failure reported through the language table: the index with no fixed text.
Expected Text(int index) { return PargenCheckFailure{index, {}}; }
// A failure carrying its own text, with kNoLangText in place of an index.
Expected Fixed(const char* text) { return PargenCheckFailure{gateway::kNoLangText, text}; }
// Named so that table rows expecting a pass read plainly.
const Expected kPasses = std::nullopt;

TEST(PargenCheck, DefaultsAndTheEditedFormPass) {
  // Variants 0 through 10, the same range the file tests instantiate.
  for (int v = 0; v <= 10; ++v) {
    EXPECT_EQ(Controllo_Dati(gateway::PargenDefaults(v), v), kPasses) << v;
    // Edited moves every field off its default but keeps it in range, so it too must pass in every
    // variant.
    EXPECT_EQ(Controllo_Dati(pargen_test::Edited(v), v), kPasses) << v;
  }
  // Only variant 9 has a BACnet type. Each type shows different boxes, so the defaults must pass
  // under every one.
  for (int type = 0; type < gateway::kBacnetTypeItems; ++type) {
    PargenForm form = gateway::PargenDefaults(9);
    form.bacnet_type = type;
    EXPECT_EQ(Controllo_Dati(form, 9), kPasses) << type;
  }
}

// One table row. name becomes the gtest name suffix, edit changes the variant's defaults, and
// expected is the whole result, which includes the text.
struct CheckCase {
  const char* name;
  int variant;
  // A plain function pointer, which the captureless lambdas below convert to.
  void (*edit)(PargenForm&);
  Expected expected;
};

// Each row edits the variant's defaults, which pass.
const CheckCase kCases[] = {
    // Row 1, every variant; decimal only.
    {"ProId0", 10, [](PargenForm& f) { f.pro_id = "0"; }, Text(68)},
    {"ProId1", 0, [](PargenForm& f) { f.pro_id = "1"; }, kPasses},
    {"ProId125", 9, [](PargenForm& f) { f.pro_id = "125"; }, kPasses},
    {"ProId126", 4, [](PargenForm& f) { f.pro_id = "126"; }, Text(68)},
    {"ProIdEmpty", 7, [](PargenForm& f) { f.pro_id = ""; }, Text(68)},
    {"ProIdLetters", 9, [](PargenForm& f) { f.pro_id = "abc"; }, Text(68)},
    {"ProIdHex", 10, [](PargenForm& f) { f.pro_id = "0x10"; }, Text(68)},
    {"ProIdDollarHex", 10, [](PargenForm& f) { f.pro_id = "$10"; }, Text(68)},
    {"ProIdLeadingZeroIsDecimal", 10, [](PargenForm& f) { f.pro_id = "010"; }, kPasses},
    {"ProIdLeadingBlankAndSign", 10, [](PargenForm& f) { f.pro_id = " +5"; }, kPasses},
    {"ProIdTrailingBlank", 10, [](PargenForm& f) { f.pro_id = "5 "; }, Text(68)},

    // Row 2, variant 0: 64 bits, a non-number counts as 4294967296.
    {"DelayMax", 0, [](PargenForm& f) { f.answer_delay = "4294967295"; }, kPasses},
    {"DelayAboveMax", 0, [](PargenForm& f) { f.answer_delay = "4294967296"; }, Text(69)},
    {"DelayNegative", 0, [](PargenForm& f) { f.answer_delay = "-1"; }, Text(69)},
    {"DelayEmpty", 0, [](PargenForm& f) { f.answer_delay = ""; }, Text(69)},
    {"DelayHex", 0, [](PargenForm& f) { f.answer_delay = "0x10"; }, Text(69)},
    {"DelayBeyond64Bits", 0, [](PargenForm& f) { f.answer_delay = "99999999999999999999"; }, Text(69)},
    {"DelayOnlyInVariant0", 1, [](PargenForm& f) { f.answer_delay = ""; }, kPasses},

    // Rows 3 to 5: one box at a time, the gateway even when unused.
    {"Ip1", 1, [](PargenForm& f) { f.ip[0] = "256"; }, Text(70)},
    {"Ip4", 7, [](PargenForm& f) { f.ip[3] = "-1"; }, Text(73)},
    {"IpEdges", 6, [](PargenForm& f) { f.ip = {"0", "255", "00", "255"}; }, kPasses},
    {"Sm2", 2, [](PargenForm& f) { f.sm[1] = "x"; }, Text(75)},
    {"Sm4", 4, [](PargenForm& f) { f.sm[3] = "256"; }, Text(77)},
    {"Gat1Unticked", 1, [](PargenForm& f) { f.gat[0] = "300"; }, Text(78)},
    {"Gat4", 3, [](PargenForm& f) { f.gat[3] = "256"; }, Text(81)},
    {"NoAddressGroupIn5", 5, [](PargenForm& f) { f.ip[0] = "x"; }, kPasses},

    // Rows 6 and 7.
    {"Port65535", 1, [](PargenForm& f) { f.port = "65535"; }, kPasses},
    {"Port65536", 1, [](PargenForm& f) { f.port = "65536"; }, Text(82)},
    {"Port70000", 2, [](PargenForm& f) { f.port = "70000"; }, Text(82)},
    {"PortNegative", 3, [](PargenForm& f) { f.port = "-1"; }, Text(82)},
    {"Port10000", 1, [](PargenForm& f) { f.port = "10000"; }, Text(83)},

    // Rows 8 to 11.
    {"CompIp1", 2, [](PargenForm& f) { f.comp_ip[0] = "256"; }, Text(84)},
    {"CompIp4", 3, [](PargenForm& f) { f.comp_ip[3] = ""; }, Text(87)},
    {"CompPort65536", 2, [](PargenForm& f) { f.comp_port = "65536"; }, Text(88)},
    {"CompPortEqualsPort", 2, [](PargenForm& f) { f.comp_port = "502"; }, Text(89)},
    {"CompPortEqualsPortAsNumbers", 3, [](PargenForm& f) { f.comp_port = "0502"; }, Text(89)},
    {"CompPort10000", 2, [](PargenForm& f) { f.comp_port = "10000"; }, Text(90)},
    {"CompPortAndPort10000", 2, [](PargenForm& f) { f.port = f.comp_port = "10000"; }, Text(83)},

    // Row 12; the EtherNet/IP port is not checked.
    {"NByteIn501", 4, [](PargenForm& f) { f.nbyte_in = "501"; }, Text(91)},
    {"NByteOut501", 4, [](PargenForm& f) { f.nbyte_out = "501"; }, Text(92)},
    {"NByteEdges", 4, [](PargenForm& f) { f.nbyte_in = "0"; f.nbyte_out = "500"; }, kPasses},
    {"EtherNetIpPortUnchecked", 4, [](PargenForm& f) { f.port = "x"; }, kPasses},

    // Rows 13 and 14.
    {"DnId64", 10, [](PargenForm& f) { f.dn_id = "64"; }, Text(93)},
    {"DnIdEdges", 5, [](PargenForm& f) { f.dn_id = "0"; f.dn_byte_in = "455"; }, kPasses},
    {"DnIdNegative", 5, [](PargenForm& f) { f.dn_id = "-1"; }, Text(93)},
    {"DnByteIn456", 10, [](PargenForm& f) { f.dn_byte_in = "456"; }, Text(94)},
    {"DnByteOut456", 5, [](PargenForm& f) { f.dn_byte_out = "456"; }, Text(95)},
    {"DnByteOutEmpty", 10, [](PargenForm& f) { f.dn_byte_out = ""; }, Text(95)},

    // Row 15; names are not checked.
    {"ProfinetPort34963", 6, [](PargenForm& f) { f.port = "34963"; }, Text(96)},
    {"ProfinetNameUnchecked", 6, [](PargenForm& f) { f.profinet_name = ""; }, kPasses},

    // Rows 16 and 17.
    {"BacnetPort10000", 7, [](PargenForm& f) { f.port = "10000"; }, Text(405)},
    {"BacnetPort65536", 7, [](PargenForm& f) { f.port = "65536"; }, Text(405)},
    {"BacnetPortEdges", 7, [](PargenForm& f) { f.port = "0"; f.bacnet_ident = "0"; }, kPasses},
    {"BacnetIdent65536", 7, [](PargenForm& f) { f.bacnet_ident = "65536"; }, kPasses},
    {"BacnetIdent65537", 7, [](PargenForm& f) { f.bacnet_ident = "65537"; }, Text(406)},
    {"BacnetIdentNegative", 7, [](PargenForm& f) { f.bacnet_ident = "-1"; }, Text(406)},

    // Rows 18 to 20; the delay only when the network start is ticked.
    {"CanopenId0", 8, [](PargenForm& f) { f.canopen_id = "0"; }, Text(407)},
    {"CanopenId128", 8, [](PargenForm& f) { f.canopen_id = "128"; }, Text(407)},
    {"CanopenIdEdges", 8, [](PargenForm& f) { f.canopen_id = "1"; f.sdo_timeout = "100000"; }, kPasses},
    {"Delay300Unticked", 8, [](PargenForm& f) { f.no_delay = "300"; }, kPasses},
    {"Delay300Ticked", 8, [](PargenForm& f) { f.no_delay = "300"; f.net_ope = true; }, Text(408)},
    {"Delay255Ticked", 8, [](PargenForm& f) { f.no_delay = "255"; f.net_ope = true; }, kPasses},
    {"DelayEmptyTicked", 8, [](PargenForm& f) { f.no_delay = ""; f.net_ope = true; }, Text(408)},
    {"SdoTimeout100001", 8, [](PargenForm& f) { f.sdo_timeout = "100001"; }, Text(409)},

    // Row 21: the programming port of 0, 5 and 8.
    {"ProgIp1", 0, [](PargenForm& f) { f.prog_ip[0] = "256"; }, Text(70)},
    {"ProgIp2", 8, [](PargenForm& f) { f.prog_ip[1] = "256"; }, Text(71)},
    {"ProgSm1", 0, [](PargenForm& f) { f.prog_sm[0] = "x"; }, Text(74)},
    {"ProgSm4", 5, [](PargenForm& f) { f.prog_sm[3] = "256"; }, Text(77)},
    {"NoProgPortIn10", 10, [](PargenForm& f) { f.prog_ip[0] = "x"; }, kPasses},

    // Variant 9: the address, then by type only the boxes that type shows.
    {"V9Ip1", 9, [](PargenForm& f) { f.ip[0] = "256"; }, Text(70)},
    {"V9Sm4", 9, [](PargenForm& f) { f.sm[3] = "256"; }, Text(77)},
    {"V9GatewayUnchecked", 9, [](PargenForm& f) { f.gat[0] = "300"; }, kPasses},
    {"V9Port10000", 9, [](PargenForm& f) { f.port = "10000"; }, Text(405)},
    {"V9Instance65537", 9, [](PargenForm& f) { f.bacnet_ident = "65537"; }, Text(406)},
    {"V9IpIgnoresMstpBoxes", 9, [](PargenForm& f) { f.ser_mac = "128"; }, kPasses},
    {"V9MstpIgnoresPort", 9,
     [](PargenForm& f) {
       // Under MS/TP the port and instance are not checked. Values that fail under BACnet/IP, as
       // in V9Port10000, pass here.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.port = "10000";
       f.bacnet_ident = "x";
     },
     kPasses},
    {"V9Mac128", 9,
     [](PargenForm& f) {
       // MS/TP failures carry fixed texts, not language indices. A MAC of 128 fails while 0 passes
       // in V9MstpEdges.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_mac = "128";
     },
     Fixed(gateway::kMstpMacText)},
    {"V9MstpEdges", 9,
     [](PargenForm& f) {
       // The passing edges: MAC 0, max master 127, info frames 255.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_mac = "0";
       f.ser_max_master = "127";
       f.ser_max_info_frames = "255";
     },
     kPasses},
    {"V9MaxMaster0", 9,
     [](PargenForm& f) {
       // Max master fails at 0 here and at 128 in the next row, so its range is 1..127.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_max_master = "0";
     },
     Fixed(gateway::kMstpMaxMasterText)},
    {"V9MaxMaster128", 9,
     [](PargenForm& f) {
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_max_master = "128";
     },
     Fixed(gateway::kMstpMaxMasterText)},
    {"V9MaxInfoFrames0", 9,
     [](PargenForm& f) {
       // Info frames fail at 0 and at 256, giving the range 1..255.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_max_info_frames = "0";
     },
     Fixed(gateway::kMstpMaxInfoFramesText)},
    {"V9MaxInfoFrames256", 9,
     [](PargenForm& f) {
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_max_info_frames = "256";
     },
     Fixed(gateway::kMstpMaxInfoFramesText)},
    {"V9PtpIgnoresMstpBoxes", 9,
     [](PargenForm& f) {
       // Under PTP neither the MS/TP boxes nor the port are looked at, so "x" in both passes.
       f.bacnet_type = gateway::kBacnetTypePtp;
       f.ser_mac = "x";
       f.port = "x";
     },
     kPasses},

    // The order: with two bad values the earlier row decides.
    {"IdBeforeAddress", 1, [](PargenForm& f) { f.pro_id = "0"; f.ip[0] = "x"; }, Text(68)},
    {"DelayBeforeProgPort", 0, [](PargenForm& f) { f.answer_delay = ""; f.prog_ip[0] = "x"; }, Text(69)},
    {"IpBeforeMask", 1, [](PargenForm& f) { f.ip[3] = "x"; f.sm[0] = "x"; }, Text(73)},
    {"GatewayBeforePort", 1, [](PargenForm& f) { f.gat[3] = "x"; f.port = "x"; }, Text(81)},
    {"PortBeforeCompanion", 2, [](PargenForm& f) { f.port = "10000"; f.comp_ip[0] = "x"; }, Text(83)},
    {"CompanionIpBeforeItsPort", 3, [](PargenForm& f) { f.comp_ip[3] = "x"; f.comp_port = "x"; }, Text(87)},
    {"InBeforeOut", 4, [](PargenForm& f) { f.nbyte_in = "x"; f.nbyte_out = "x"; }, Text(91)},
    {"DnIdBeforeBytes", 5, [](PargenForm& f) { f.dn_id = "x"; f.dn_byte_in = "x"; f.prog_ip[0] = "x"; }, Text(93)},
    {"DnBytesBeforeProgPort", 5, [](PargenForm& f) { f.dn_byte_out = "x"; f.prog_ip[0] = "x"; }, Text(95)},
    {"AddressBeforeProfinetPort", 6, [](PargenForm& f) { f.gat[0] = "x"; f.port = "1"; }, Text(78)},
    {"BacnetPortBeforeIdent", 7, [](PargenForm& f) { f.port = "x"; f.bacnet_ident = "x"; }, Text(405)},
    {"CanopenIdBeforeDelay", 8,
     [](PargenForm& f) {
       // The CANopen id comes before the delay, so with both bad, text 407 wins over 408.
       f.canopen_id = "x";
       f.net_ope = true;
       f.no_delay = "x";
     },
     Text(407)},
    {"DelayBeforeTimeout", 8,
     [](PargenForm& f) {
       // Ticking net_ope brings the delay into the check, and the delay's 408 comes before the
       // timeout's 409.
       f.net_ope = true;
       f.no_delay = "x";
       f.sdo_timeout = "x";
     },
     Text(408)},
    {"TimeoutBeforeProgPort", 8, [](PargenForm& f) { f.sdo_timeout = "x"; f.prog_ip[0] = "x"; }, Text(409)},
    {"V9MaskBeforePort", 9, [](PargenForm& f) { f.sm[0] = "x"; f.port = "x"; }, Text(74)},
    {"V9PortBeforeInstance", 9, [](PargenForm& f) { f.port = "x"; f.bacnet_ident = "x"; }, Text(405)},
    {"V9MacBeforeMaxMaster", 9,
     [](PargenForm& f) {
       // With all three MS/TP boxes bad, the MAC is checked first.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_mac = "x";
       f.ser_max_master = "x";
       f.ser_max_info_frames = "x";
     },
     Fixed(gateway::kMstpMacText)},
    {"V9MaxMasterBeforeInfoFrames", 9,
     [](PargenForm& f) {
       // With the MAC left at its default, max master comes before info frames.
       f.bacnet_type = gateway::kBacnetTypeMstp;
       f.ser_max_master = "x";
       f.ser_max_info_frames = "x";
     },
     Fixed(gateway::kMstpMaxMasterText)},
};

// Prints the row name instead of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class PargenCheck : public testing::TestWithParam<CheckCase> {};

// The defaults pass, so only the row's edit can fail. The result is compared whole, which means
// the text index must match as well as the failure itself.
TEST_P(PargenCheck, FirstFailingRowDecides) {
  // GetParam() returns the row gtest passes to this instance.
  PargenForm form = gateway::PargenDefaults(GetParam().variant);
  GetParam().edit(form);
  EXPECT_EQ(Controllo_Dati(form, GetParam().variant), GetParam().expected);
}

// Row names become test names, so each must be unique and use only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Rows, PargenCheck, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PargenCheck, MessageIsTheLanguageTextOrTheFixedText) {
  // Message reads the language table. This test has no fixture, so it loads the defaults itself.
  core::LoadDefaultTexts();
  // Text 68 is the one the ProId rows expect for "0" and "126", and its default wording states the
  // 1..125 range.
  EXPECT_EQ((PargenCheckFailure{68, {}}).Message(), "Error!! PROFIBUS Device ID must be between 1 and 125. ");
  // A fixed-text failure gives its message without a language lookup.
  EXPECT_EQ((PargenCheckFailure{gateway::kNoLangText, gateway::kMstpMacText}).Message(),
            "Error!! BACnet MAC Address must be between 0 and 127");
}

}  // namespace
