# Benchmarks of the memory image writers and readers (common/images) at 64 KB.
kp_bench(images_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/images_bench.cpp
    LIBS images Qt6::Core)
