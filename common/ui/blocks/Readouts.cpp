/*
 * Formats a number by rounding its printed decimal digit string rather than the double, so exactly
 * one rounding step happens.
 */
#include "ui/blocks/Readouts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

QString fixedText(double value, int precision, int decimals) {
    // 17 significant digits d1 d2 ... of |value| = 0.d1d2... x 10^(exponent + 1).
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));
    std::string digits;
    const char* c = buffer;
    for (; *c && *c != 'e'; ++c)
        if (*c != '.')
            digits += *c;
    const int exponent = value == 0 ? 0 : std::atoi(c + 1);

    // One rounding, halves away from zero, at the coarser of the two limits. The result counts
    // units of 10^-decimals.
    const int kept = std::min(precision, exponent + 1 + decimals);
    std::string units;
    // Here the value is below one unit. For 0.006 with 2 decimals the exponent is -3, so kept is
    // 0, and the first digit 6 rounds up to one unit, shown as 0.01.
    if (kept <= 0) {
        units = kept == 0 && digits[0] >= '5' ? "1" : "0";
    } else {
        units = digits.substr(0, static_cast<std::size_t>(kept));
        // A carry through nines lengthens the string: 9.996 at 3 digits and 2 decimals keeps 999,
        // the next digit 6 carries it to 1000, and that is shown as 10.00.
        if (digits[static_cast<std::size_t>(kept)] >= '5') {
            auto i = units.rbegin();
            for (; i != units.rend() && *i == '9'; ++i)
                *i = '0';
            if (i == units.rend())
                units.insert(units.begin(), '1');
            else
                ++*i;
        }
        // Never a negative count, since kept is at most exponent + 1 + decimals. For 1234.5 at 3
        // digits and 2 decimals, 123 gets three zeros and shows as 1230.00.
        units.append(static_cast<std::size_t>(exponent + 1 - kept + decimals), '0');
    }
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (units.size() < width)
        units.insert(0, width - units.size(), '0');
    units.erase(0, std::min(units.find_first_not_of('0'), units.size() - width));

    const std::size_t point = units.size() - static_cast<std::size_t>(decimals);
    QString text = QString::fromStdString(units.substr(0, point));
    if (decimals > 0)
        text += QLocale().decimalPoint() + QString::fromStdString(units.substr(point));
    // No minus when rounding left only zeros: -0.001 at 2 decimals gives 0.00.
    const bool negative = value < 0 && units.find_first_not_of('0') != std::string::npos;
    return negative ? QLatin1Char('-') + text : text;
}
