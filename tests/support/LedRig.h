#pragma once
// A frame window on the simulated adapter with the LED chips placed, for the LED window tests.

#include "support/Controls.h"
#include "support/SimFrame.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QStringList>

namespace kelmora {} // namespace kelmora
