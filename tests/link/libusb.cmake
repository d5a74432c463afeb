# The libusb kit: its device bookkeeping and buffer handling, and its start and stop on this host.
kp_gtest(libusb_kit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/libusb_kit_test.cpp LIBS link)
