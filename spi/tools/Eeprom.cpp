#include "tools/Eeprom.h"

namespace pardune {

QPointer<TfrmEEPROM> frmEEPROM;

} // namespace pardune
