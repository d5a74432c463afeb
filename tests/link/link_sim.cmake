# The link against the simulated adapter.
kp_gtest(link_sim_test SOURCES link_sim_test.cpp link_sim_frames_test.cpp link_sim_late_reply_test.cpp
    link_sim_in_step_test.cpp link_sim_answer_test.cpp
    LIBS link emulator)
