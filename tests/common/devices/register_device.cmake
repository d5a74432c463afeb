# RegisterDevice: the register map, held values and the stop rules over a real link.
kp_gtest(register_device_test SOURCES register_device_test.cpp LIBS devices emulator)
