#include "Eeprom.h"

QPointer<TfrmEEPROM> frmEEPROM;
