# libFuzzer targets of the memory image readers (common/images): one per reader.
foreach(reader bin hex smallmem largemem csv)
    kp_fuzz(images_${reader}_fuzz
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/images_${reader}_fuzz.cpp
        LIBS images)
endforeach()
