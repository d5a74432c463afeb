#pragma once
// The PCF8563 real-time clock/calendar: sixteen byte registers 00-0F behind a pointer that moves
// on after every byte. After power-on: TESTC set, VL set, alarms disabled, CLKOUT on at
// 32.768 kHz, timer off at 1/60 Hz, time 00:00:00 on Saturday (7) 1 January 2000.

#include "devices/maps/RegisterFacts.h"

namespace pcf8563map {

inline constexpr RegisterDef Map[] = {
    {.name = "control/status 1", .address = 0x00, .reset = 0x08},
    {.name = "control/status 2", .address = 0x01},
    {.name = "seconds", .address = 0x02, .reset = 0x80},
    {.name = "minutes", .address = 0x03},
    {.name = "hours", .address = 0x04},
    {.name = "day", .address = 0x05, .reset = 0x01},
    {.name = "weekdays", .address = 0x06, .reset = 0x07},
    {.name = "month/century", .address = 0x07, .reset = 0x01},
    {.name = "years", .address = 0x08},
    {.name = "minute alarm", .address = 0x09, .reset = 0x80},
    {.name = "hour alarm", .address = 0x0A, .reset = 0x80},
    {.name = "day alarm", .address = 0x0B, .reset = 0x80},
    {.name = "weekday alarm", .address = 0x0C, .reset = 0x80},
    {.name = "CLKOUT control", .address = 0x0D, .reset = 0x80},
    {.name = "timer control", .address = 0x0E, .reset = 0x03},
    {.name = "timer", .address = 0x0F},
};

} // namespace pcf8563map
