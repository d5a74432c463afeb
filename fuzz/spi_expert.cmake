# The SPI expert page reader.
kp_fuzz(spi_data_file_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/spi_data_file.cpp LIBS pardune_expert_pages)
