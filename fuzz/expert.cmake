# The expert page reader.
kp_fuzz(expert_data_file_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/expert_data_file.cpp
        LIBS kelmora_expert_pages)
