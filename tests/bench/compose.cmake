# The variant-0 image of a full network composed from its project files,
# against only reading those files.
tesslar_add_benchmark(compose_bench SOURCES compose_bench.cpp LIBS tesslar_image)
