#pragma once
// Choosing an adapter as a user does: its item in the Options menu ("SN " and the first four
// characters of its serial number) is clicked unless it is the active one already.

#include "ui/frame/CatalogEntry.h"

#include <span>
#include <string_view>

class MainFrame;

// False when the menu has no item for that serial.
bool chooseAdapterBySerial(MainFrame& frame, std::string_view serial);
// The adapter `adapter` of a default bench's `adapters`, chosen by its serial; false when the
// bench has no such adapter or the menu no item for it.
bool chooseBenchAdapter(MainFrame& frame, std::span<const CatalogBenchAdapter> adapters,
                        int adapter);
