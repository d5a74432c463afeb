# The expert page reader.
if(TARGET kelmora_tools)
    kp_fuzz(expert_data_file_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/expert_data_file.cpp
            LIBS kelmora_tools)
endif()
