#include "tools/SmallEE.h"

namespace kelmora {

QPointer<TfrmSmallEE> frmSmallEE;

} // namespace kelmora
