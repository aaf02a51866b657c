// Every pause and time-out of the updater's protocols in one place. The
// defaults are the protocol's own values; simulator tests shorten them.
#pragma once

#include <chrono>

namespace can_updater {

// A duration times factor, at least 1 us.
std::chrono::microseconds ScaledDuration(std::chrono::microseconds value, double factor);

struct Timing {
  using Us = std::chrono::microseconds;
  Us poll{10000};                // one poll of the reply and in-boot waits
  int reply_polls = 1101;        // reply wait: silent polls without data, and polls in all, before it ends
  int in_boot_polls = 1100;      // in-boot wait: silent polls before it gives up
  Us line_pause{10000};          // after each set-up line
  Us frame_pause{10000};         // after each command, wake and boot-request frame, and before the closing frame
  Us boot_request_wait{1000000}; // given rate: after the boot request's frame pause
  Us rate_switch_pause{100000};  // after a rate line of boot entry and of go-to-application
  Us boot_settle{3000000};       // given rate: after the switch to 1 Mbit/s
  Us search_slice{50000};        // rate search: one pause between two message pumps
  Us init_pause{200000};         // worker start, before the port opens
  Us read_retry_pause{10000};    // after a block read that failed
  Us port_timeout{2000000};      // serial read and write time-out
  Us job_tick{500000};           // block-job wait: progress shown, end checked
  Us job_pump_pause{10000};      // block-job wait: between two message pumps
  Us protection_pause{300000};   // single read of the protection word
  Us project_pause{100000};      // single read of the project parameters

  // Every pause times factor. The poll, the port time-out and the poll
  // counts stay: they bound how long the device may take to answer, and the
  // silence that ends a reply.
  Timing Shortened(double factor) const;
};

}  // namespace can_updater
