# A 32 KiB firmware written and read back through the device simulator, its
# frames paced as on a 1 Mbit/s bus, against the protocol's own floors. The
# simulator reports a device that falls behind as a test failure, hence gtest.
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest)
  return()
endif()
tesslar_add_benchmark(can_transfer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/can_transfer_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/can_device_simulator.cpp
          ${CMAKE_SOURCE_DIR}/tests/support/pty.cpp
  LIBS can_updater_core GTest::gtest)
target_include_directories(can_transfer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
