#include "tools/ToolWindows.h"
