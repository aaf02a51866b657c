# A 32 KiB firmware written and read back through the device simulator, its
# frames paced as on a 1 Mbit/s bus, against the protocol's own floors.
tesslar_add_benchmark(can_transfer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/can_transfer_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/can_device_simulator.cpp
  LIBS can_updater_core)
target_include_directories(can_transfer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
