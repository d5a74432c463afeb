# The memory editors: a 64 KB EEPROM window opened and read on the simulated adapter (host time
# against the modelled transfer time of the same frames), and the grid model filled with 1 MB.
kp_bench(memory_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_bench.cpp
    LIBS kelmora_launchers emulator Qt6::Widgets)
