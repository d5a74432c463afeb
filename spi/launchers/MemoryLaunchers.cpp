// The memory windows' launcher: a new window of the entry's class on every click, its grids,
// caption, size label, page size and fill and copy edits set as the catalog entry gives them.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "tools/Eeprom.h"
#include "tools/LargeFlash.h"
#include "tools/SmallEE.h"
#include "tools/sa3EEPROM.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace pardune {

namespace {

using catalog::LauncherEdit;
using catalog::MemoryWindow;
using W = catalog::MemoryWindowClass;

void setEdit(QLineEdit* edit, const LauncherEdit& value) {
    if (value.text)
        edit->setText(QString::fromLatin1(value.text));
    if (value.length)
        MemoryWindowView::setTypingLimit(edit, value.length);
}

SpiMemoryWindow* createGridWindow(MainFrame& frame, W window) {
    switch (window) {
    case W::SmallEE:
        frmSmallEE = new TfrmSmallEE(&frame);
        return frmSmallEE;
    case W::EEPROM:
        frmEEPROM = new TfrmEEPROM(&frame);
        return frmEEPROM;
    default:
        frm3saEEPROM = new Tfrm3saEEPROM(&frame);
        return frm3saEEPROM;
    }
}

// mnuMClick: the flash window, shown first; the size label follows from the item's Tag.
QWidget* launchFlash(MainFrame& frame, int tag) {
    auto* window = new TfrmLargeFlash(&frame);
    frmLargeFlash = window;
    window->showMaximizedInFrame();
    for (const catalog::Entry& entry : catalog::entries())
        if (const auto* row = std::get_if<MemoryWindow>(&entry.variant);
            row && row->window == W::LargeFlash && row->tag == tag)
            window->lblDeviceSize->setText(QString::fromLatin1(row->deviceSize));
    return window;
}

} // namespace

QWidget* launchMemoryWindow(MainFrame& frame, const catalog::Entry& entry) {
    const MemoryWindow& row = std::get<MemoryWindow>(entry.variant);
    if (row.window == W::LargeFlash)
        return launchFlash(frame, row.tag);
    SpiMemoryWindow* window = createGridWindow(frame, row.window);
    window->setRowCount(row.rows);
    window->setCaption(QString::fromLatin1(row.windowCaption));
    window->lblDeviceSize->setText(QString::fromLatin1(row.deviceSize));
    if (row.pageItem >= 0)
        window->cmbPageSize->setCurrentIndex(row.pageItem);
    setEdit(window->fillFrom, row.fillFrom);
    setEdit(window->fillTo, row.fillTo);
    setEdit(window->edtCopyStart, row.copyStart);
    setEdit(window->edtCopyEnd, row.copyEnd);
    setEdit(window->edtTargetStart, row.copyTarget);
    if (row.wordAddress)
        window->lblWordAddress->setText(QString::fromLatin1(row.wordAddress));
    window->showMaximizedInFrame();
    return window;
}

} // namespace pardune
