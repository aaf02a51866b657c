// Forms and fixtures shared by the pargen tests.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "gateway/pargen_file.h"
#include "support/temp_dir.h"

namespace pargen_test {

// The pargen fixtures folder under the TESSLAR_FIXTURES root.
inline const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "pargen";

// Golden files are named defaults_v<variant>.xml, so variant 9 reads defaults_v9.xml. Each holds
// what SavePargen writes for PargenDefaults(variant).
inline std::string Golden(int variant) {
  return test_support::ReadAll(kFixtures / ("defaults_v" + std::to_string(variant) + ".xml"));
}

// Every field away from its default yet passing the checks: leading zeros,
// markup characters and non-ASCII text as a user may type them.
inline gateway::PargenForm Edited(int variant) {
  gateway::PargenForm f = gateway::PargenDefaults(variant);
  // The leading zero is read as decimal, giving 20, which stays inside 1..125.
  f.pro_id = "020";
  f.pro_baud = 3;
  f.mod_baud = 2;
  f.mod_par = 2;
  // The largest delay that passes, 2^32 - 1.
  f.answer_delay = "4294967295";
  f.ip = {"10", "1", "2", "3"};
  f.sm = {"254", "252", "248", "4"};
  f.en_gat = true;
  f.gat = {"10", "1", "2", "254"};
  // Variants 4 and 6 keep their port. The file test expects Eth_PORT unchanged there, and the
  // reader never reads it for those variants.
  if (variant != 4 && variant != 6) f.port = "1502";  // those two are fixed
  f.comp_ip = {"10", "1", "2", "4"};
  f.comp_port = "10002";
  f.nbyte_in = "12";
  f.nbyte_out = "0";
  f.dn_id = "63";
  f.dn_baud = 0;
  f.dn_byte_in = "455";
  f.dn_byte_out = "0";
  // Markup characters and a two-byte UTF-8 sequence check that the writer escapes and the reader
  // decodes.
  f.profinet_name = "plc-<&\">\xC2\xB0";
  f.bacnet_name = "a & b < c";
  // 65536, the top of the instance range that passes.
  f.bacnet_ident = "65536";
  f.canopen_id = "127";
  f.canopen_baud = 0;
  f.set_ope = true;
  f.net_ope = true;
  f.no_delay = "255";
  f.sdo_timeout = "0";
  f.prog_ip = {"172", "16", "1", "9"};
  f.prog_sm = {"128", "192", "224", "240"};
  // MS/TP is selected so that variant 9 checks the serial boxes below.
  f.bacnet_type = gateway::kBacnetTypeMstp;
  f.ser_baud = 4;
  f.ser_parity = 1;  // ODD
  f.ser_name = "mstp \xC2\xB0";
  f.ser_mac = "127";
  f.ser_max_master = "127";
  f.ser_max_info_frames = "255";
  return f;
}

}  // namespace pargen_test

namespace gateway {

// Readable failures: every field, in declaration order.
inline void PrintTo(const PargenForm& f, std::ostream* out) {
  // Joins four octet boxes into a dotted address for the printout.
  const auto octets = [](const std::array<std::string, 4>& o) { return o[0] + "." + o[1] + "." + o[2] + "." + o[3]; };
  *out << "{id " << f.pro_id << ", baud " << f.pro_baud << ", mod " << f.mod_baud << "/" << f.mod_par << "/"
       << f.answer_delay << ", ip " << octets(f.ip) << " sm " << octets(f.sm) << " gat " << f.en_gat << " "
       << octets(f.gat) << " port " << f.port << ", comp " << octets(f.comp_ip) << ":" << f.comp_port << ", nbyte "
       << f.nbyte_in << "/" << f.nbyte_out << ", dn " << f.dn_id << "/" << f.dn_baud << "/" << f.dn_byte_in << "/"
       << f.dn_byte_out << ", profinet " << f.profinet_name << ", bacnet " << f.bacnet_name << "/" << f.bacnet_ident
       << ", canopen " << f.canopen_id << "/" << f.canopen_baud << "/" << f.set_ope << f.net_ope << "/" << f.no_delay
       << "/" << f.sdo_timeout << ", prog " << octets(f.prog_ip) << " " << octets(f.prog_sm) << ", type "
       << f.bacnet_type << ", serial " << f.ser_baud << "/" << f.ser_parity << "/" << f.ser_name << "/" << f.ser_mac
       << "/" << f.ser_max_master << "/" << f.ser_max_info_frames << "}";
}

}  // namespace gateway
