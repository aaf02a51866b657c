// Decoding what the adapter reports: "PR=" reports of received CAN frames,
// the boot loader's read replies, write acknowledgements and the in-boot test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace can_updater {

inline constexpr std::string_view kBootAnswerIdText = "220559FF";

// One report: the identifier characters (8, fewer at the end of the text)
// and up to 16 data characters after the one separator character. A report
// ends at the next "PR=" or at the end of the text.
struct Report {
  std::string_view id;
  std::string_view data;
};

class ReportReader {
 public:
  explicit ReportReader(std::string_view text) : text_(text) {}
  bool Next(Report& report);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The memory bytes of the reports from the boot loader, 4 per report, into
// out; true once n bytes are decoded. A short or non-hexadecimal report of
// the boot loader ends it as a failure, as does running out of reports.
bool DecodeReadReply(std::string_view reply, std::size_t n, std::span<uint8_t> out);

// A report of the boot loader whose 8 payload characters contain "O.K.".
bool IsWriteAcknowledged(std::string_view reply);

// The text after the second "PR=" of the batch begins with the boot loader's
// identifier; the first report is not examined.
bool IsInBoot(std::string_view batch);

}  // namespace can_updater
