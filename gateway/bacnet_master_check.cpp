/*
 * Checks the BACnet master's read and write tables row by row and stops at the first failure. Rows
 * run from 1 up to, but not including, each table's end in the key column, and the read table
 * comes first. Within a row the steps keep a fixed order, so a bad address hides every later
 * problem in that row. A failure records the table's prefix text, the row, the step's text and an
 * optional extra string, and Message joins them.
 */
#include "gateway/bacnet_master_check.h"

#include <cstdint>

#include "core/language.h"
#include "platform/int_text.h"
#include "platform/text.h"

namespace gateway {
namespace {

using Failure = std::optional<BacnetCheckFailure>;

constexpr int kReadPrefix = 915;
constexpr int kWritePrefix = 924;
constexpr int kMaxPollTime = 100000000;

bool InRange(const std::string& text, int64_t lo, int64_t hi) {
  // Text that does not parse becomes -1, which fails every range here because each lower bound is
  // 0: "abc" fails 0..255.
  const int64_t value = platform::ParseIntText(text).value_or(-1);
  return value >= lo && value <= hi;
}

// Step 1 of both tables; ip_text and slave_text are the table's own texts.
std::optional<int> AddressFailure(const std::string& key, int bacnet_type, int ip_text, int slave_text) {
  // IP keys must be IP addresses and MS/TP keys must lie in 0..254. Any other type skips the
  // address step.
  if (bacnet_type == kBacnetIp && !Check_IP_Address(key)) return ip_text;
  if (bacnet_type == kBacnetMstp && !InRange(key, 0, 254)) return slave_text;
  return std::nullopt;
}

Failure ReadRow(const platform::CellTable& t, int r, int bacnet_type) {
  const auto fail = [r](int text, std::string extra = {}) {
    return BacnetCheckFailure{kReadPrefix, r, text, std::move(extra)};
  };
  if (const auto text = AddressFailure(t.Cells(read_col::kAddress, r), bacnet_type, 916, 917)) return fail(*text);
  const int obj = Check_Object_Type(t.Cells(read_col::kObjectType, r), kReadTable);
  // The object type found here also decides which properties the next checks accept.
  if (obj == -1) return fail(918);
  if (!InRange(t.Cells(read_col::kInstance, r), 0, 65535)) return fail(919);
  if (Check_Property(t.Cells(read_col::kProperty, r), kReadTable, obj) == -1) return fail(920);
  if (!InRange(t.Cells(read_col::kNumByte, r), 0, 255)) return fail(921);
  if (!InRange(t.Cells(read_col::kPollTime, r), 0, kMaxPollTime)) return fail(922);
  if (!InRange(t.Cells(read_col::kMaxError, r), 0, 65535)) return fail(923);
  return std::nullopt;
}

Failure WriteRow(const platform::CellTable& t, int r, int bacnet_type) {
  const auto fail = [r](int text, std::string extra = {}) {
    return BacnetCheckFailure{kWritePrefix, r, text, std::move(extra)};
  };
  if (const auto text = AddressFailure(t.Cells(write_col::kAddress, r), bacnet_type, 925, 926)) return fail(*text);
  const int obj = Check_Object_Type(t.Cells(write_col::kObjectType, r), kWriteTable);
  if (obj == -1) return fail(927);
  if (!InRange(t.Cells(write_col::kInstance, r), 0, 65535)) return fail(928);
  const int property = Check_Property(t.Cells(write_col::kProperty, r), kWriteTable, obj);
  if (property == -1) return fail(929);
  const std::string& data_type = t.Cells(write_col::kDataType, r);
  // The data type is checked only for the present-value property. The extra text is the expected
  // data type for this object and property.
  if (property == kPresentValue && Check_Data_Type(data_type, obj, property) < 0) {
    return fail(936, Aspected_Data_Type_Value(obj, property));
  }
  if (!InRange(t.Cells(write_col::kPriority, r), 0, 3)) return fail(931);
  // The byte limit comes from the data type even when that column was not checked, and the message
  // ends with the limit.
  const int max_bytes = Check_Num_Byte_Max(data_type);
  if (!InRange(t.Cells(write_col::kNumByte, r), 0, max_bytes)) return fail(932, std::to_string(max_bytes));
  // Poll time matters only for rows sent on a timer. "y" also counts, since the text is
  // upper-cased first.
  if (platform::UpperAscii(t.Cells(write_col::kOnTimer, r)) == "Y" &&
      !InRange(t.Cells(write_col::kPollTime, r), 0, kMaxPollTime)) {
    return fail(933);
  }
  if (!InRange(t.Cells(write_col::kMaxError, r), 0, 65535)) return fail(934);
  return std::nullopt;
}

}  // namespace

std::string BacnetCheckFailure::Message() const {
  // Joins the prefix text, the row number (for example 3), the step's text and the extra text,
  // with nothing placed between them.
  return core::LangText(prefix_text) + std::to_string(row) + core::LangText(step_text) + extra;
}

std::optional<BacnetCheckFailure> Controllo_dati(const BacnetMasterTables& tables, int bacnet_type) {
  const int key = KeyColumn(bacnet_type);
  // Rows after the key column's end are not checked, and a read-table failure is returned before
  // any write row is looked at.
  for (int r = 1, end = tables.read.TableEnd(key); r < end; ++r) {
    if (auto failure = ReadRow(tables.read, r, bacnet_type)) return failure;
  }
  for (int r = 1, end = tables.write.TableEnd(key); r < end; ++r) {
    if (auto failure = WriteRow(tables.write, r, bacnet_type)) return failure;
  }
  return std::nullopt;
}

}  // namespace gateway
