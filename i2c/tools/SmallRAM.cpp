#include "tools/SmallRAM.h"

namespace kelmora {

QPointer<TfrmSmallRAM> frmSmallRAM;

} // namespace kelmora
