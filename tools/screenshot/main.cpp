// screenshot OUTDIR: starts Kelmora's frame window (1024 x 720) on the simulated adapters (the
// bench of ADAPTER_BENCH or Kelmora's default bench) on the offscreen platform and saves one PNG
// per shot of shots() into OUTDIR, named kelmora-<shot>.png.

#include "shell/Main.h"
#include "emulator/KitFromEnvironment.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "tools/screenshot/Shots.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

using namespace kelmora;

namespace {
void settle(UsbKit* kit) {
    if (auto* simulated = dynamic_cast<SimulatedKit*>(kit))
        simulated->sync();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The window as the desktop shows it: its caption bar above it (the offscreen platform draws no
// window decoration); a frame with a maximised device window shows that window's caption after
// its own, as the desktop's MDI frames do.
QPixmap withCaption(QWidget& window, const QString& child) {
    const QPixmap body = window.grab();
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
    const QString caption = child.isEmpty()
                                ? window.windowTitle()
                                : QStringLiteral("%1 - [%2]").arg(window.windowTitle(), child);
    painter.drawText(QRect(8, 0, whole.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     caption);
    painter.drawPixmap(0, bar, body);
    return whole;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ADAPTER_BACKEND", "simulator");
    VirtualClock clock; // nothing waits on real time
    setProgramClock(&clock);

    QApplication application(argc, argv);
    prepareKelmoraApplication(application);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    setDialogSeam(&scriptedAnswers());
    std::unique_ptr<UsbKit> kit = kitFromEnvironment(defaultBenchText());
    auto* frame = new TfrmMain(kit.get());
    installLaunchers(*frame);
    frame->resize(1024, 720);
    frame->show();
    settle(kit.get());

    int failures = 0;
    for (const Shot& shot : shots()) {
        QWidget* widget = shot.open(*frame);
        settle(kit.get());
        auto* menu = qobject_cast<QMenu*>(widget);
        DeviceWindow* active = frame->activeDeviceWindow();
        const QString child =
            !widget && active && active->subWindow() && active->subWindow()->isMaximized()
                ? active->windowTitle()
                : QString();
        const QPixmap picture =
            menu ? menu->grab() : withCaption(widget ? *widget->window() : *frame, child);
        const QString path = out.filePath(QStringLiteral("kelmora-%1.png").arg(shot.name));
        if (!picture.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
        if (menu)
            menu->hide();
        else if (widget && widget->isWindow())
            delete widget;
        frame->closeAllDeviceWindows();
        settle(kit.get());
        for (const QString& question : scriptedAnswers().texts())
            std::fprintf(stderr, "%s asked: %s\n", qPrintable(shot.name), qPrintable(question));
        scriptedAnswers().messages.clear();
    }
    // Every window of the catalogs has its picture.
    for (const QString& name : catalogPictures())
        if (!out.exists(QStringLiteral("kelmora-%1.png").arg(name))) {
            std::fprintf(stderr, "no picture of %s\n", qPrintable(name));
            ++failures;
        }
    delete frame;
    kit.reset();
    setProgramClock(nullptr);
    setDialogSeam(nullptr);
    return failures == 0 ? 0 : 1;
}
