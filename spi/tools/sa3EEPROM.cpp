#include "tools/sa3EEPROM.h"

namespace pardune {

QPointer<Tfrm3saEEPROM> frm3saEEPROM;

} // namespace pardune
