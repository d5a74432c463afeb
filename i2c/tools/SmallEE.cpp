#include "SmallEE.h"

QPointer<TfrmSmallEE> frmSmallEE;
