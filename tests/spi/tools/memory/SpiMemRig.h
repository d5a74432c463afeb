/*
 * Provides the shared fixture for the SPI memory window tests: status texts to compare with the
 * frame's panel 0, a repeatable byte generator, an image-file writer and SpiMemRig, which extends
 * ParduneBench. The SpiMemRig constructor installs the adapter and the optional chip before
 * start(), then records every value the progress bar takes. open() launches a window by catalog
 * name and then drops the frames and progress from its startup, so each test sees only what its
 * own clicks cause. The scripted dialog queue must be filled before a window's Open runs, as
 * openWithFile does for the flash programmer.
 */
#pragma once
// Pardune's frame window with one SPI memory in the adapter's socket, the memory launchers
// installed, virtual time and scripted dialogs: the rig of the SPI memory window tests.

#include "emulator/SpiMemory.h"
#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "spi/shell/ParduneBench.h"
#include "support/FrameHex.h"
#include "tools/Eeprom.h"
#include "tools/LargeFlash.h"
#include "tools/SmallEE.h"
#include "tools/sa3EEPROM.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace pardune {

// A status is compared as the HTML that html() builds from a colour name and text, so a test
// checks the colour as well as the wording.
inline QString spiStatus(const char* colour, const char* text) {
    return html(colour, text);
}
inline const QString Complete = spiStatus("clGreen", "SPI Transmission Complete");
inline const QString Successful = spiStatus("clGreen", "Transmission successful");
inline const QString Verified = spiStatus("clGreen", "Verification Successful");
inline const QString VerifyError = spiStatus("clRed", "Verification Error");
inline const QString NotCompleted = spiStatus("clRed", "Verification not completed");
inline const QString NotDetected = spiStatus("clRed", "Hardware Not Detected");
inline const QString NoHardware = spiStatus("clRed", "No Hardware Connected");

// Steps a linear congruential generator from a start derived from seed and keeps bits 16 to 23 of
// each state, so the same n and seed always rebuild the same image; for example, seed 0 starts x
// at 1, the first step gives 1103527590, and its byte is 0xC6.
inline Bytes pattern(std::size_t n, unsigned seed) {
    Bytes bytes(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

// Writes `bytes` as the file `name` in `folder`; its full name.
inline QString writeImage(const QTemporaryDir& folder, const char* name, const Bytes& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile f(path);
    // A short write is treated as fatal like a failed open, so no test runs on a truncated image.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct SpiMemRig : ParduneBench {
    SpiMemory* chip = nullptr;
    std::vector<int> progress; // every value the progress bar took

    // `model` in the socket (nullptr: an empty socket).
    explicit SpiMemRig(const char* model) {
        // The splash is turned off in the stored settings before start() so no splash window
        // appears during a test.
        QSettings(TfrmMain::Organisation, TfrmMain::Application).setValue("ShowSplash", false);
        addAdapter();
        // A null model leaves the socket empty; otherwise the name must be one findSpiMemoryType
        // knows, because its result is dereferenced. The chip shares the bench's clock, so its
        // timing follows virtual time.
        if (model)
            chip = &firmware().spi().add(
                std::make_unique<SpiMemory>(*findSpiMemoryType(model), clock));
        start();
        frame->resize(1200, 800);
        installLaunchers(*frame);
        // Connected after start and the launchers, so startup values are not recorded; open()
        // clears the record again.
        QObject::connect(frame->pnlStatusBar->progressBar(), &QProgressBar::valueChanged,
                         [this](int v) { progress.push_back(v); });
        // Drops the frames sent while starting, so a test's first frames() call holds only its own
        // traffic.
        frames();
    }

    static const catalog::Entry& launcher(const char* name) {
        if (const catalog::Entry* entry = catalog::findEntry(name))
            return *entry;
        // qFatal does not return, so every caller gets a real entry.
        qFatal("no launcher %s", name);
    }
    template <class W = SpiMemoryWindow> W* open(const char* name) {
        // qobject_cast gives nullptr when the launched window is not a W; settle() lets the window
        // finish opening before its startup frames and progress are dropped.
        auto* window = qobject_cast<W*>(launchMemoryWindow(*frame, launcher(name)));
        settle();
        frames();
        progress.clear();
        return window;
    }
    template <class T = QWidget> static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    static void click(QWidget* window, const char* name) {
        QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
    }
    // The window of `launcher`; the flash programmer with `file` chosen through its Open.
    QWidget* openWithFile(const char* launcher, const QString& file) {
        // Only the flash programmer, mnu2M, takes the file through its Open; for every other
        // launcher the file is ignored.
        if (std::strcmp(launcher, "mnu2M") != 0)
            return open(launcher);
        auto* flash = open<TfrmLargeFlash>(launcher);
        // The queued entry answers the next file dialog, so it must be pushed before mnuOpenClick.
        dialogs.files.push_back({file, 1});
        flash->mnuOpenClick();
        return flash;
    }
    QString message() const { return panel(0); }
    // Dereferences chip, so it needs a rig built with a model.
    Bytes contents() const { return chip->contents(); }
};

} // namespace pardune
