#pragma once
// Choosing an adapter as a user does: its item in the Options menu ("SN " and the first four
// characters of its serial number) is clicked unless it is the active one already.

#include <string_view>

class MainFrame;

// False when the menu has no item for that serial.
bool chooseAdapterBySerial(MainFrame& frame, std::string_view serial);
