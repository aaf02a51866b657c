# Reading small and empty access files into their tables, against parsing
# the same bytes.
tesslar_add_benchmark(access_read_bench SOURCES access_read_bench.cpp LIBS gateway_core)
