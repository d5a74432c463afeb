# The user-definable device's definition-file reader.
kp_fuzz(device_definition_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_definition_file.cpp
        LIBS kelmora_formats)
