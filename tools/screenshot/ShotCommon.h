#pragma once
// What both programs' screenshot tools share: the offscreen start, the output folder, letting the
// simulated adapters' work run, and the picture of a window with its caption bar.

#include <QDir>
#include <QPixmap>
#include <QString>

#include <optional>

class QWidget;
class UsbKit;

// The argument that asks for the names of the pictures instead of the pictures.
inline constexpr const char* NamesOnly = "--names";

// Checks the command line (one argument, OUTDIR or NamesOnly) and selects the offscreen platform
// and the simulated adapters; call before the QApplication is made. False after a usage message.
bool prepareShots(int argc, char* argv[]);

// OUTDIR, created when missing; nullopt after a message when it cannot be.
std::optional<QDir> shotFolder(const char* path);

// Delivers the kit's callbacks and the window work they posted.
void settle(UsbKit* kit);

// The window as the desktop shows it: its caption bar above it (the offscreen platform draws no
// window decoration); a frame with a maximised device window shows that window's caption after
// its own, as the desktop's MDI frames do.
QPixmap withCaption(QWidget& window, const QString& child = QString());

// Saves `picture` as PNG through the safe writer and names the file on standard output; false
// after a message "<file> was not saved: <reason>" on standard error (the old file stays).
bool saveShot(const QPixmap& picture, const QString& path);
