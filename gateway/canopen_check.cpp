/*
 * Expresses the CANopen OK check as data. RulesOf gives each file two TableRules, one per grid,
 * each listing its column rules in order, and RowFailure walks one row through them. A slave rule
 * stores the found slave's input or output byte count in n, and the address rule after it uses n
 * as its bound. Every list therefore puts its slave rule before its address rule. Controllo_dati
 * scans both sections up to the key column's table end and stops at the first failing row.
 */
#include "gateway/canopen_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/language.h"
#include "platform/int_text.h"

namespace gateway {
namespace {

constexpr int64_t kMaxTime = 100000000;

enum class Step {
  kRange,      // col in lo..hi
  kNByte,      // col is 1, 2 or 4
  kSlave,      // col names a slave of the list
  kAddresses,  // address k = 1 .. the count in count_col, from col on, in 0..n-1
};

struct Rule {
  Step step;
  int col;
  int text;  // of address 1 for kAddresses, the next ones follow
  int64_t lo = 0;
  int64_t hi = 0;
  int count_col = 0;
};

Rule Range(int col, int64_t lo, int64_t hi, int text) { return {Step::kRange, col, text, lo, hi}; }
Rule NByte(int col, int text) { return {Step::kNByte, col, text}; }
Rule Slave(int col, int text) { return {Step::kSlave, col, text}; }
Rule Addresses(int col, int count_col, int text) { return {Step::kAddresses, col, text, 0, 0, count_col}; }

struct TableRules {
  int prefix;
  bool inputs;  // addresses count the slave's input bytes, else its output bytes
  std::vector<Rule> rules;
};

const std::vector<TableRules>& RulesOf(CanopenFile file) {
  namespace p = pdo_col;
  namespace c = sdo_client_col;
  namespace s = sdo_server_col;
  // Both sections of a file share one prefix text. Address rules take one text per possible
  // address: 754 through 761 for up to 8 addresses, so the next rule uses 762. PDO counts are
  // bounded by a 1..8 range, and SDO counts by the 1, 2 or 4 rule.
  static const std::vector<TableRules> kPdo = {
      {750,
       false,
       {Range(p::kCobId, 0, 2047, 751), Range(p::kDimension, 1, 8, 752), Slave(p::kProfibusId, 753),
        Addresses(p::kAddress1, p::kDimension, 754), Range(p::kTime, 0, kMaxTime, 762)}},
      {750,
       true,
       {Range(p::kCobId, 0, 2047, 763), Range(p::kDimension, 1, 8, 764), Slave(p::kProfibusId, 765),
        Addresses(p::kAddress1, p::kDimension, 766), Range(p::kTime, 1, kMaxTime, 774)}},
  };
  static const std::vector<TableRules> kClient = {
      {808,
       false,
       {Range(c::kDeviceId, 1, 127, 809), Range(c::kIndex, 0x1000, 0xFFFF, 810), Range(c::kSubIndex, 0, 255, 811),
        NByte(c::kNByte, 812), Range(c::kPollTime, 1, kMaxTime, 813), Slave(c::kReadProfibusId, 814),
        Addresses(c::kReadAddress1, c::kNByte, 815)}},
      {808,
       true,
       {Range(c::kDeviceId, 1, 127, 819), Range(c::kIndex, 0x1000, 0xFFFF, 820), Range(c::kSubIndex, 0, 255, 821),
        NByte(c::kNByte, 822), Range(c::kPollTime, 1, kMaxTime, 823), Slave(c::kWriteProfibusId, 824),
        Addresses(c::kWriteAddress1, c::kNByte, 825)}},
  };
  static const std::vector<TableRules> kServer = {
      {857,
       true,
       {Range(s::kIndex, 0x2000, 0x5FFF, 858), Range(s::kSubIndex, 0, 255, 859), NByte(s::kNByte, 860),
        Slave(s::kProfibusId, 861), Addresses(s::kAddress1, s::kNByte, 862)}},
      {857,
       false,
       {Range(s::kIndex, 0x2000, 0x5FFF, 866), Range(s::kSubIndex, 0, 255, 867), NByte(s::kNByte, 868),
        Slave(s::kProfibusId, 869), Addresses(s::kAddress1, s::kNByte, 870)}},
  };
  // kSdoServer, and any value outside the enum, gets the server rules.
  switch (file) {
    case CanopenFile::kPdo:
      return kPdo;
    case CanopenFile::kSdoClient:
      return kClient;
    case CanopenFile::kSdoServer:
      break;
  }
  return kServer;
}

// Empty or non-numeric text becomes -1. That fails every range here, since every lower bound is 0
// or more, and it fails the byte-count rule too.
int64_t Number(const std::string& text) { return platform::ParseIntText(text).value_or(-1); }

// The first failing rule of a row: its text and extra.
std::optional<std::pair<int, std::string>> RowFailure(const TableRules& table, const platform::CellTable& t, int r,
                                                      std::span<const profibus::Device> devices) {
  // n stays 0 until a slave rule passes. Without that rule, n - 1 is -1 and every address would
  // fail.
  int64_t n = 0;  // the slave's byte count, once found
  for (const Rule& rule : table.rules) {
    const int64_t value = Number(t.Cells(rule.col, r));
    switch (rule.step) {
      case Step::kRange:
        if (value < rule.lo || value > rule.hi) return std::pair{rule.text, std::string()};
        break;
      case Step::kNByte:
        if (value != 1 && value != 2 && value != 4) return std::pair{rule.text, std::string()};
        break;
      case Step::kSlave: {
        // The value goes through a 32-bit cast before the lookup.
        const profibus::Device* slave = FindCanopenSlave(devices, static_cast<int32_t>(value));
        if (slave == nullptr) return std::pair{rule.text, std::string()};
        n = table.inputs ? slave->Num_Inp : slave->Num_Out;
        break;
      }
      case Step::kAddresses: {
        // The count passed its own rule before: 1..8, or 1, 2 or 4.
        const int64_t count = std::min<int64_t>(Number(t.Cells(rule.count_col, r)), 8);
        for (int k = 0; k < count; ++k) {
          const int64_t address = Number(t.Cells(rule.col + k, r));
          // Address k + 1 fails with text rule.text + k, and extra is the highest address allowed.
          // For a slave with 4 bytes the range is 0..3, so a 5 in address 2 reports rule.text + 1
          // with "3".
          if (address < 0 || address > n - 1) return std::pair{rule.text + k, std::to_string(n - 1)};
        }
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string CanopenCheckFailure::Message() const {
  // The three parts are joined with nothing between them, so any spacing must come from the texts
  // themselves.
  return core::LangText(prefix_text) + std::to_string(row) + core::LangText(step_text) + extra;
}

const profibus::Device* FindCanopenSlave(std::span<const profibus::Device> devices, int32_t id) {
  const profibus::Device* found = nullptr;
  for (const profibus::Device& device : devices) {
    // The scan keeps going after a match, so the last device with that ID wins.
    if (device.ID == id) found = &device;
  }
  return found;
}

std::optional<CanopenCheckFailure> Controllo_dati(CanopenFile file, const CanopenAccessTables& tables,
                                                  std::span<const profibus::Device> devices) {
  const std::vector<TableRules>& rules = RulesOf(file);
  for (int section = 0; section < 2; ++section) {
    const platform::CellTable& table = tables.Table(section);
    // The end is taken once from the key column, so rows after the first empty key are not
    // checked.
    for (int r = 1, end = table.TableEnd(kCanopenKeyCol); r < end; ++r) {
      if (const auto failure = RowFailure(rules[section], table, r, devices)) {
        // The row reported is the grid row number, which counts from 1.
        return CanopenCheckFailure{rules[section].prefix, r, failure->first, failure->second};
      }
    }
  }
  return std::nullopt;
}

}  // namespace gateway
