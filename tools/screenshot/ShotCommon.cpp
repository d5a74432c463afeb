/*
 * Carries out the steps both screenshot tools share. prepareShots checks the command line and
 * selects the offscreen platform and the simulator backend before Qt starts. shotFolder creates
 * the output folder, and startFrame shows and starts the frame window. settle lets the simulated
 * adapter's work and the events it posted run. withCaption draws a caption bar above a grabbed
 * window, and saveShot writes the PNG through SafeFile. A tool calls prepareShots first, then
 * startFrame, and calls settle after each shot's actions and before grabbing.
 */
#include "tools/screenshot/ShotCommon.h"

#include "emulator/SimulatedKit.h"
#include "images/SafeFile.h"
#include "ui/frame/MainFrame.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <cstdio>

bool prepareShots(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR | %s\n", argv[0], NamesOnly);
        return false;
    }
    // A platform the caller set explicitly is kept; only an unset or empty QT_QPA_PLATFORM falls
    // back to offscreen, while the backend is always forced to the simulator.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ADAPTER_BACKEND", "simulator");
    return true;
}

std::optional<QDir> shotFolder(const char* path) {
    QDir out(QString::fromLocal8Bit(path));
    // mkpath(".") creates the folder and any missing parents, and also succeeds when the folder
    // already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", path);
        return std::nullopt;
    }
    return out;
}

void settle(UsbKit* kit) {
    // Only a simulated kit has work to flush; any other kit, or a null one (dynamic_cast of null
    // gives null), goes straight to event processing.
    if (auto* simulated = dynamic_cast<SimulatedKit*>(kit))
        simulated->sync();
    // Several rounds let events posted while the previous round was handled also be delivered
    // before the picture is grabbed.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool startFrame(MainFrame& frame, UsbKit* kit) {
    if (!frame.showAndStart()) {
        std::fprintf(stderr, "the frame window was shown, but its start did not run\n");
        return false;
    }
    settle(kit);
    return true;
}

QPixmap withCaption(QWidget& window, const QString& child) {
    const QPixmap body = window.grab();
    // A 1024 x 720 grab, for example, becomes a 1024 x 746 picture whose top 26 rows are the bar.
    constexpr int bar = 26;
    QPixmap whole(body.width(), body.height() + bar);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    QLinearGradient shade(0, 0, whole.width(), 0);
    shade.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
    shade.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
    painter.fillRect(0, 0, whole.width(), bar, shade);
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // A window title "T" with child "C" gives the caption "T - [C]"; an empty child leaves just
    // "T".
    const QString caption = child.isEmpty()
                                ? window.windowTitle()
                                : QStringLiteral("%1 - [%2]").arg(window.windowTitle(), child);
    // The text is inset 8 pixels at each side and centred vertically in the bar.
    painter.drawText(QRect(8, 0, whole.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     caption);
    painter.drawPixmap(0, bar, body);
    return whole;
}

bool saveShot(const QPixmap& picture, const QString& path) {
    // Encoded in memory first, then saved whole: a failed save keeps the picture that was there.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(SafeFile::notSavedText(
                         path, QStringLiteral("the picture could not be encoded as PNG"))));
        return false;
    }
    if (const SafeFile::Outcome saved = SafeFile::save(path, png); !saved.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(saved.message));
        return false;
    }
    // The path is printed only after a successful save, so standard output lists exactly the files
    // written.
    std::printf("%s\n", qPrintable(path));
    return true;
}
