/*
 * Checks the two set-access tables before the dialog accepts them. CheckTable walks a table's rows
 * from 1 up to the first empty data-type cell. CheckRow tests the engineering unit, the position,
 * then either the start bit or the length, and finally the last byte used against the slave's byte
 * count. The read table is checked against NByte_IN with kReadSteps, then the write table against
 * NByte_OUT with kWriteSteps, and the first failure is returned with its row and text number.
 */
#include "gateway/bacnet_set_access_check.h"

#include "core/language.h"
#include "platform/int_text.h"
#include "platform/text.h"

namespace gateway {
namespace {

namespace col = set_access_col;
using Failure = std::optional<SetAccessCheckFailure>;

// The texts of one table's steps.
struct StepTexts {
  // Language text numbers of the failures; binary_kind is the data type that is checked by start
  // bit instead of by length.
  int eng_unit;
  int position;
  int bit;
  int too_many_bytes;
  const char* binary_kind;
  bool length_ranges;  // the read table's length ranges per kind
};
constexpr StepTexts kReadSteps = {433, 434, 435, 436, "Binary Input", true};
constexpr StepTexts kWriteSteps = {437, 438, 439, 440, "Binary Out", false};

struct LengthRange {
  const char* kind;
  int64_t max;
  int text;
};
// Upper length limits per kind, applied only where length_ranges is set, which is only for the
// read table.
constexpr LengthRange kReadLengths[] = {
    {"Analog Input", 4, 937}, {"Positive Integer Value", 4, 938}, {"Large Analog Value", 8, 939}};

// The fallback stands for any text that is not an integer.
int64_t Number(const std::string& text, int64_t fallback) { return platform::ParseIntText(text).value_or(fallback); }

Failure CheckRow(const platform::CellTable& t, int r, int64_t bytes, const StepTexts& s) {
  const auto fail = [r](int text, std::string extra = {}) { return SetAccessCheckFailure{r, text, std::move(extra)}; };
  const int64_t eng_unit = Number(t.Cells(col::kEngUnit, r), -1);
  if (eng_unit < 0 || eng_unit > 65535) return fail(s.eng_unit);
  const int64_t position = Number(t.Cells(col::kPosition, r), -1);
  // The extra text is the highest allowed position. For example, 10 bytes allow 0..9 and report
  // "9"; with 0 bytes every position fails and reports "-1".
  if (position < 0 || position > bytes - 1) return fail(s.position, std::to_string(bytes - 1));

  const std::string& kind = t.Cells(col::kDataType, r);
  // A binary row occupies only the byte at its position.
  int64_t end = position;
  if (kind == s.binary_kind) {
    const int64_t bit = Number(t.Cells(col::kStartBit, r), -1);
    if (bit < 0 || bit > 7) return fail(s.bit);
  } else {
    // A blank or non-integer length counts as 0, which gives end = position - 1 and passes the end
    // check unless a range applies.
    const int64_t length = Number(t.Cells(col::kLength, r), 0);
    for (const LengthRange& range : kReadLengths) {
      if (s.length_ranges && kind == range.kind && (length < 1 || length > range.max)) return fail(range.text);
    }
    // A negative length would cover no byte yet reach the image as a huge one.
    if (length < 0) return fail(s.too_many_bytes);
    end = position + length - 1;
  }
  // For example, position 9 with length 2 and 10 bytes gives end 10, which fails.
  if (end >= bytes) return fail(s.too_many_bytes);
  return std::nullopt;
}

Failure CheckTable(const platform::CellTable& table, int64_t bytes, const StepTexts& steps) {
  const int end = table.TableEnd(col::kDataType);
  for (int row = 1; row < end; ++row) {
    if (Failure failure = CheckRow(table, row, bytes, steps)) return failure;
  }
  return std::nullopt;
}

}  // namespace

std::string SetAccessCheckFailure::Message() const {
  return core::LangText(kSetAccessErrorPrefix) + std::to_string(row) + core::LangText(step_text) + extra;
}

std::optional<SetAccessCheckFailure> Controllo_dati(const BacnetSetAccessTables& tables, int32_t NByte_IN,
                                                    int32_t NByte_OUT) {
  // The write table is checked only when the read table passes.
  if (Failure failure = CheckTable(tables.read, NByte_IN, kReadSteps)) return failure;
  return CheckTable(tables.write, NByte_OUT, kWriteSteps);
}

}  // namespace gateway
