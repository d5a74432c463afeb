#pragma once
// Pardune's frame window on the simulated adapter with the SPI expert window open (through its
// menu item), on virtual time that records every wait. A scripted chip sits on the SPI bus: it
// keeps the MOSI bytes of every transaction and answers from its MISO script (0x00 once the
// script is used up).

#include "spi/shell/ParduneBench.h"
#include "support/RecordingClock.h"

#include "emulator/SpiBus.h"
#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "link/StatusTexts.h"
#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

namespace pardune {

class ScriptedSpiChip : public SpiDevice {
public:
    std::deque<std::uint8_t> miso;
    std::vector<Bytes> transactions;
    std::function<void()> onSelect; // runs as each transaction begins

    void select() override {
        transactions.emplace_back();
        if (onSelect)
            onSelect();
    }
    std::uint8_t transfer(std::uint8_t mosi) override {
        transactions.back().push_back(mosi);
        if (miso.empty())
            return 0x00;
        const std::uint8_t next = miso.front();
        miso.pop_front();
        return next;
    }
    void deselect() override {}
};

struct SpiExpertBench : ParduneBench {
    RecordingClock waits;
    int adapter = addAdapter();
    ScriptedSpiChip& chip = firmware(adapter).spi().add(std::make_unique<ScriptedSpiChip>());
    QPointer<TfrmMessage> window;
    QTemporaryDir folder;

    SpiExpertBench() {
        start();
        catalog::install(*frame, *catalog::findEntry("mnuExpert"));
        frame->mnuExpert->trigger();
        window = frmMessage;
        setProgramClock(&waits.program());
        frames();
    }
    ~SpiExpertBench() {
        if (window)
            window->ExpertModified = false;
    }

    // Puts `data`, `delay` and `notes` into message n the way Paste does, which builds its frame.
    void putMessage(int n, const QString& data, const QString& delay = {},
                    const QString& notes = {}) {
        window->setCurrentRow(2 * n - 1);
        window->CopyRow = {data, delay, notes};
        window->btnPasteClick();
    }
    QString cell(int column, int row) const { return window->grid().cell(column, row); }
    QString data(int row) const { return cell(MessageGridModel::ColData, row); }
    static QString statusText(TAdapterStatus status) {
        return QString::fromStdString(spiStatusTable().panelText(status));
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path(name);
    }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // File > Open of `file` (the open dialog answered).
    void open(const QString& file) {
        dialogs.files.push_back({file, 1});
        window->mnuOpenClick();
    }
    // Runs what a closed window left queued (its deferred close and deletion).
    static void settleClose() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace pardune
