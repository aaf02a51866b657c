/*
 * Tests platform::SerialPort against a pseudo-terminal whose master side plays the adapter. Each
 * test opens the slave path, drives bytes from one end and checks them at the other. The cases
 * cover raw mode, rate changes, the exclusive lock, errors that carry errno, the path and the
 * failing step, hang-up, the two purges and the mapping of port names to device paths.
 */
#include "platform/serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

using test_support::Pty;

// 3,000,000 baud plus two 200 ms durations; the tests read only the rate back, from the pty.
platform::SerialSettings Quick() { return {3000000, std::chrono::milliseconds(200), std::chrono::milliseconds(200)}; }

// Whether count bytes wait in the port within a bound no loaded machine reaches.
bool Arrived(platform::SerialPort& port, long count) {
  // Polls every millisecond and returns as soon as count bytes wait; the final check decides, so
  // running out of time returns false instead of failing inside the helper.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (port.BytesWaiting() < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port.BytesWaiting() >= count;
}

TEST(SerialPort, RawEightBitsNoEchoNoTranslation) {
  Pty pty;
  platform::SerialPort port;
  port.Open(pty.path(), Quick());
  EXPECT_EQ(pty.Rate(), 3000000u);
  port.Write("AB\r\n\x80\xFF");
  EXPECT_EQ(pty.ReadMaster(6), "AB\r\n\x80\xFF");  // LF not turned into CR LF

  // CR LF, 0x03 and a byte with the high bit set are all bytes a cooked terminal would translate,
  // swallow or turn into a signal.
  ASSERT_EQ(::write(pty.master(), "PR=1\r\n\x03\x80", 8), 8);
  ASSERT_TRUE(Arrived(port, 8));
  ASSERT_EQ(port.BytesWaiting(), 8);
  char buffer[16];
  ASSERT_EQ(port.Read(buffer, 8), 8u);
  EXPECT_EQ(std::string(buffer, 8), "PR=1\r\n\x03\x80");  // no CR translation, no signal character
  struct pollfd pfd {pty.master(), POLLIN, 0};
  // A zero from poll after 20 ms means the master has nothing to read.
  EXPECT_EQ(::poll(&pfd, 1, 20), 0);  // nothing echoed back to the adapter
}

TEST(SerialPort, RatesAreSetOnTheOpenPortAndKeptWhenClosed) {
  Pty pty;
  platform::SerialPort port;
  // The open below must still apply Quick's rate rather than this earlier call's.
  EXPECT_NO_THROW(port.SetBaudRate(19200));  // not open: kept, no error
  port.Open(pty.path(), Quick());
  EXPECT_EQ(pty.Rate(), 3000000u);  // the open uses its settings
  port.SetBaudRate(19200);
  EXPECT_EQ(pty.Rate(), 19200u);
  port.SetBaudRate(3000000);
  EXPECT_EQ(pty.Rate(), 3000000u);
}

TEST(SerialPort, SecondOpenOfAHeldPortFails) {
  Pty pty;
  platform::SerialPort first;
  first.Open(pty.path(), Quick());
  platform::SerialPort second;
  try {
    second.Open(pty.path(), Quick());
    FAIL() << "second open succeeded";
  } catch (const platform::SerialError& error) {
    EXPECT_EQ(error.step(), "lock");
  }
  // Closing the first holder releases the lock, so the same path opens for the second object.
  first.Close();
  EXPECT_NO_THROW(second.Open(pty.path(), Quick()));
}

TEST(SerialPort, FailuresCarryTheSystemError) {
  platform::SerialPort port;
  try {
    port.Open("/nonexistent/ttyUSB9", Quick());
    FAIL();
  } catch (const platform::SerialError& error) {
    EXPECT_EQ(error.error_number(), ENOENT);
    EXPECT_NE(std::string(error.what()).find("/nonexistent/ttyUSB9"), std::string::npos);
  }
  // A port that never opened reports -1 waiting bytes, and a write on it throws with EBADF.
  EXPECT_EQ(port.BytesWaiting(), -1);
  try {
    port.Write("DISABLE BIN MODE\r\n");
    FAIL();
  } catch (const platform::SerialError& error) {
    EXPECT_EQ(error.error_number(), EBADF);
  }
  test_support::TempDir dir;
  const auto file = dir.Write("ttyUSB0", "not a tty");
  // A regular file, not a terminal, must fail to open as a port.
  EXPECT_THROW(port.Open(file.string(), Quick()), platform::SerialError);
}

TEST(SerialPort, HangUpFailsWritesWithEio) {
  Pty pty;
  platform::SerialPort port;
  port.Open(pty.path(), Quick());
  pty.HangUp();
  // After hang-up the waiting count goes negative, writes throw EIO for step "write" and reads
  // return 0 bytes.
  EXPECT_LT(port.BytesWaiting(), 0);
  try {
    port.Write("SEND_PACKET=2FFFFFFF000000000000000008\r\n");
    FAIL() << "write after hang-up succeeded";
  } catch (const platform::SerialError& error) {
    EXPECT_EQ(error.error_number(), EIO);
    EXPECT_EQ(error.step(), "write");
  }
  char buffer[4];
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
  const auto start = std::chrono::steady_clock::now();
  port.WaitInput(std::chrono::milliseconds(30));  // a hung-up port must not make this a busy loop
  // The full 30 ms must pass even though the descriptor is at hang-up.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(SerialPort, PurgeDropsUnreadInput) {
  Pty pty;
  platform::SerialPort port;
  port.Open(pty.path(), Quick());
  ASSERT_EQ(::write(pty.master(), "stale", 5), 5);
  ASSERT_TRUE(Arrived(port, 5));
  port.PurgeInput();
  EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST(SerialPort, OutputPurgeKeepsBytesAlreadyWritten) {
  Pty pty;
  platform::SerialPort port;
  port.Open(pty.path(), Quick());
  // A written line has left: the purge before the next line must not take it
  // back (a pty still holds it for its reader for a moment).
  std::string sent;
  // Two hundred write-then-purge rounds give the purge many chances to catch a line still queued
  // in the pty. The master must still read every line, in order.
  for (int i = 0; i < 200; ++i) {
    const std::string line = "LINE" + std::to_string(i) + "\r\n";
    port.Write(line);
    port.PurgeOutput();
    sent += line;
  }
  EXPECT_EQ(pty.ReadMaster(sent.size()), sent);
}

TEST(SerialPort, DevicePathOfAPortName) {
  // A bare name gets the /dev/ prefix, and an absolute path, a pty under /dev/pts included, passes
  // through unchanged.
  EXPECT_EQ(platform::SerialDevicePath("ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(platform::SerialDevicePath("/dev/ttyACM1"), "/dev/ttyACM1");
  EXPECT_EQ(platform::SerialDevicePath("/dev/pts/3"), "/dev/pts/3");
}

}  // namespace
