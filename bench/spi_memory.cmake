# Pardune's memory windows: Verify of a 16 MB flash on the simulated adapter (host time against
# the modelled transfer time of the same frames) and opening the 1 MB three-byte-address window.
kp_bench(spi_memory_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spi_memory_bench.cpp
    LIBS pardune_launchers pardune_tools emulator Qt6::Widgets)
