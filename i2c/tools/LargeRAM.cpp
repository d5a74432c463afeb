#include "tools/LargeRAM.h"

namespace kelmora {

QPointer<TfrmLargeRAM> frmLargeRAM;

} // namespace kelmora
