#include "SmallRAM.h"

QPointer<TfrmSmallRAM> frmSmallRAM;
