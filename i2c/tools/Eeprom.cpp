#include "tools/Eeprom.h"

namespace kelmora {

QPointer<TfrmEEPROM> frmEEPROM;

} // namespace kelmora
