# The user-definable device's definition files: a whole device saved into 1 MB hand-made files.
kp_bench(userdevice_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/userdevice_bench.cpp
    LIBS kelmora_formats)
