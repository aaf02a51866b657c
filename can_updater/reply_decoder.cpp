/*
 * Splits the adapter's reply text into reports, each starting at "PR=", and interprets those that
 * carry the boot answer id. Reads get hex data bytes, writes an "O.K." marker, and a batch is
 * checked for the boot loader's answer.
 */
#include "can_updater/reply_decoder.h"

#include <algorithm>

#include "can_updater/adapter_lines.h"
#include "platform/text.h"

namespace can_updater {
namespace {

constexpr std::string_view kReportHead = "PR=";

// The 8 payload characters of a report, the wire order undone.
bool Payload(const Report& report, FrameData& payload) { return DecodeFrameDigits(report.data, payload); }

}  // namespace

bool ReportReader::Next(Report& report) {
  const std::size_t head = text_.find(kReportHead, pos_);
  if (head == std::string_view::npos) {
    pos_ = text_.size();
    return false;
  }
  std::size_t begin = head + kReportHead.size();
  std::size_t end = text_.find(kReportHead, begin);
  if (end == std::string_view::npos) end = text_.size();
  // A report runs up to the next "PR=" or to the end of the text, and the next call resumes there.
  pos_ = end;
  while (begin < end && text_[begin] == ' ') ++begin;
  const std::string_view body = text_.substr(begin, end - begin);
  report.id = body.substr(0, 8);
  // The identifier takes 8 characters, one separator character is skipped, and the data takes up
  // to 16 characters.
  report.data = body.size() > 9 ? body.substr(9, 16) : std::string_view();
  return true;
}

bool DecodeReadReply(std::string_view reply, std::size_t n, std::span<uint8_t> out) {
  if (n > out.size()) return false;
  std::size_t decoded = 0;
  ReportReader reader(reply);
  Report report;
  while (decoded < n && reader.Next(report)) {
    if (report.id != kBootAnswerIdText) continue;
    FrameData payload;
    if (!Payload(report, payload)) return false;
    // Each payload holds four bytes as hex pairs; with n = 6, the second report contributes only
    // two of them.
    for (std::size_t k = 0; k < 4 && decoded < n; ++k) {
      const int high = platform::HexDigitValue(static_cast<char>(payload[2 * k]));
      const int low = platform::HexDigitValue(static_cast<char>(payload[2 * k + 1]));
      if (high < 0 || low < 0) return false;
      out[decoded++] = static_cast<uint8_t>(high << 4 | low);
    }
  }
  // Reports with other ids are skipped, but a malformed boot answer fails the whole decode; the
  // result is true only when exactly n bytes were decoded.
  return decoded == n;
}

bool IsWriteAcknowledged(std::string_view reply) {
  ReportReader reader(reply);
  Report report;
  while (reader.Next(report)) {
    if (report.id != kBootAnswerIdText) continue;
    FrameData payload;
    // Unlike the read decode, a payload that does not decode is passed over here rather than
    // failing.
    if (!Payload(report, payload)) continue;
    // NUL bytes may stand before "O.K.": no C string functions here.
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (text.find("O.K.") != std::string_view::npos) return true;
  }
  return false;
}

bool IsInBoot(std::string_view batch) {
  const std::size_t first = batch.find(kReportHead);
  if (first == std::string_view::npos) return false;
  const std::size_t second = batch.find(kReportHead, first + kReportHead.size());
  if (second == std::string_view::npos) return false;
  // Only the second report counts, and its id must follow "PR=" directly, without the space
  // skipping that Next does.
  return batch.substr(second + kReportHead.size()).starts_with(kBootAnswerIdText);
}

}  // namespace can_updater
