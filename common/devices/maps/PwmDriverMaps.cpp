#include "devices/maps/PwmDriverMaps.h"

// The last register of each map where the data sheets put it.
static_assert(findPwmDriverChip("PCA9633")->registerCount() == 0x0D);
static_assert(findPwmDriverChip("PCA9634")->registerCount() == 0x12);
static_assert(findPwmDriverChip("PCA9635")->registerCount() == 0x1C);
static_assert(findPwmDriverChip("PCA9626")->registerCount() == 0x27);
static_assert(findPwmDriverChip("PCA9626")->chase && findPwmDriverChip("PCA9626")->channels == 24);
