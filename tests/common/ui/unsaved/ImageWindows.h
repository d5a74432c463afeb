#pragma once
// What the unsaved-changes suites share: which catalog windows hold a chip's image, and the
// change every one of them offers.

#include "images/ImageDialogs.h"
#include "support/CatalogWindows.h"
#include "ui/memory/MemoryWindowView.h"

#include <QLineEdit>
#include <QPushButton>

// The windows that hold a chip's image: those whose image files can be saved (the flash
// programmer streams a file and holds none).
inline bool holdsImage(const CatalogWindow& entry) {
    const auto program = entry.program == QLatin1String("Kelmora") ? MemImage::Program::Kelmora
                                                                   : MemImage::Program::Pardune;
    const MemImage::WindowFiles* files =
        MemImage::findWindowFiles(program, entry.windowClass.toStdString());
    return files && !files->saveDialog.empty();
}

// Bytes 0 to F filled with `value` by the Fill command.
inline void fillFirstRow(MemoryWindowView& w, const char* value) {
    w.fillFrom->setText(QStringLiteral("0"));
    w.fillTo->setText(QStringLiteral("F"));
    w.fillWith->setText(QString::fromLatin1(value));
    w.btnFill->click();
}
