#pragma once
// Text files in the programs' 8-bit code page are Windows-1252 on every platform, so that files
// travel between systems. The five bytes the code page leaves undefined map to the control
// characters of the same number (as Windows maps them), so every byte reads back as written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

QString fromWindows1252(QByteArrayView bytes);
// Characters the code page lacks become "?".
QByteArray toWindows1252(const QString& text);
// Nothing when the code page lacks a character of `text`: it would not read back as written.
std::optional<QByteArray> toWindows1252Exactly(QStringView text);
