kp_bench(link_bench SOURCES link_bench.cpp LIBS link emulator)
