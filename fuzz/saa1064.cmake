# The LED display driver's data file reader.
kp_fuzz(saa1064_record_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/saa1064_record.cpp
        LIBS kelmora_formats)
