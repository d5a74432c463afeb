#pragma once
// The adapter's trigger output and trigger input as both expert modes drive and show them.

class AdapterLink;
class QLabel;

// Sets the trigger output (0x87 high, 0x86 low; no reply) and shows "GPIO High" or "GPIO Low".
void setTriggerOutput(AdapterLink& link, QLabel* shown, bool high);

// Reads the trigger input (0x83, one byte back). When the byte came: green background, white
// text and "Input Low" for 0 or "Input High" for 1 (another value leaves the text). Otherwise
// the background turns yellow and the text stays.
void readTriggerInput(AdapterLink& link, QLabel* shown);
