# The SPI frames, routines, status table and pipes.
kp_gtest(link_spi_test SOURCES spi_routines_test.cpp spi_tables_test.cpp LIBS link)
