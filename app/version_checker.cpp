/*
 * Queues each caller's done callback and starts an HTTP query only for the first caller. When the
 * query ends, every queued callback receives the same comparison of the body against the variant's
 * version. BusyChanged is emitted when the query starts and again after the callbacks have run.
 */
#include "app/version_checker.h"

#include "core/variants.h"
#include "core/version_check.h"
#include "platform/ui/http_get.h"

namespace {

constexpr const char* kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

}  // namespace

VersionChecker::VersionChecker(QObject* parent) : QObject(parent), http_(new platform::ui::HttpGet(this)) {}

bool VersionChecker::busy() const { return !waiting_.empty(); }

void VersionChecker::Check_Version(std::function<void(bool)> done) {
  waiting_.push_back(std::move(done));
  if (waiting_.size() > 1) return;  // the running query answers this caller too
  emit BusyChanged();
  const core::VersionCheckConfig& config = core::g_version_check_config;
  const platform::ui::HttpGetOptions options{config.timeout_ms, config.max_body_bytes, kAccept};
  const int variant = core::g_product_variant;
  http_->Start(core::VersionQueryUrl(variant), options, [this, variant](std::optional<std::string> body) {
    // When the query yields no body, value_or hands an empty text to IsNewerVersion.
    const bool newer = core::IsNewerVersion(body.value_or(""), core::Variant(variant).version);
    std::vector<std::function<void(bool)>> waiting;
    // Swapping the queue out before the calls lets a callback call Check_Version again, which then
    // starts a fresh query instead of joining the finished one.
    waiting.swap(waiting_);
    for (auto& callback : waiting) callback(newer);
    emit BusyChanged();
  });
}
