#include "LargeRAM.h"

QPointer<TfrmLargeRAM> frmLargeRAM;
