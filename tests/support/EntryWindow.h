#pragma once
// A window of Kelmora's catalog opened as a user would for the conformance checks: the entry's
// adapter chosen in the Options menu, the window opened from its item and pointed at the
// entry's chip; the expert mode gets one message that reads that chip, as its sequence too, so
// that its send buttons and its send loop have work.

#include "launchers/Catalog.h"
#include "support/LauncherRig.h"
#include "tools/Sequence.h"
#include "tools/Universal_III.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace kelmora {

inline void giveExpertWork(LauncherRig& rig, const catalog::Entry& entry, QTemporaryDir& folder) {
    if (QByteArray(entry.windowClass) != "TfrmMessage" || !frmMessage)
        return;
    const QString path = folder.filePath(QStringLiteral("read.txt"));
    QFile page(path);
    if (!page.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QString address = QString::number(entry.chip.address | 1, 16).toUpper();
    page.write(
        QStringLiteral("Expert Mode Data File\r\n%1,Read,Yes,0,FF,FF\r\n").arg(address).toLatin1());
    page.close();
    rig.dialogs.files.push_back({path});
    frmMessage->mnuOpenClick();
    frmMessage->edtSequenceDblClick();
    if (!frmSequenceEditor)
        qFatal("no sequence editor");
    frmSequenceEditor->grdSequencer->item(0, 0)->setText(QStringLiteral("1"));
    frmSequenceEditor->btnClose->click();
    frmMessage->ExpertModified = false;
}

// The entry's window, or null when its adapter, its item or its chip's address is not there.
inline DeviceWindow* openEntryWindow(LauncherRig& rig, const catalog::Entry& entry,
                                     QTemporaryDir& folder) {
    if (!catalog::chooseAdapter(*rig.frame, entry.chip.adapter))
        return nullptr;
    rig.trigger(entry.item);
    DeviceWindow* window = rig.frame->activeDeviceWindow();
    if (!window || !catalog::pointAt(*window, entry))
        return nullptr;
    giveExpertWork(rig, entry, folder);
    return window;
}

// The expert mode lets its window go without asking to save the work the check gave it.
inline void forgetExpertWork() {
    if (frmMessage)
        frmMessage->ExpertModified = false;
}

} // namespace kelmora
