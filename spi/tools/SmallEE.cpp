#include "tools/SmallEE.h"

namespace pardune {

QPointer<TfrmSmallEE> frmSmallEE;

} // namespace pardune
