#pragma once
// The texts of the windows' numeric read-outs.

#include <QString>

// `value` rounded to `precision` significant digits, or to `decimals` decimals where that is
// coarser, halves away from zero, and shown with exactly `decimals` decimals and the locale's
// decimal separator.
QString fixedText(double value, int precision, int decimals);
