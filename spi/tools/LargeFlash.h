#pragma once
// TfrmLargeFlash: the programmer for SPI flash memories of 2 to 16 MB. It holds no image of the
// chip: Write All streams the chosen .bin file to the chip page by page (three address bytes,
// a write time after every page), Verify compares the chip with the file block by block (256
// bytes), and the instruction set offers the single instructions and the bulk erase. The file is
// read through a buffer of 64 KB, never whole.

#include "images/SafeFile.h"
#include "tools/InstructionSet.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class QComboBox;
class QFile;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace pardune {

class TfrmLargeFlash : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmLargeFlash(MainFrame* frame);

    // The full name of the chosen file; empty until one was chosen.
    QString DataFileName;

    QLabel* lblDeviceSize = nullptr;
    QComboBox* cmbPageSize = nullptr;
    QSpinBox* spnCycleTime = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileLocation = nullptr;
    QLabel* lblFileSize = nullptr;
    InstructionSet* instructions = nullptr;
    QGroupBox* grpWrite = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnVerify = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;

    // The folder shortened to fit `width` pixels of `label`'s font: the root stays and leading
    // folders give way to "...".
    static QString shortenedFolder(const QString& folder, const QLabel* label, int width);

    // Verify without its status text: 0 when the chip equals the file, else the status.
    TAdapterStatus Verify();

    void Disable();
    void Enable();
    bool isBusy() const { return busy_; }

public slots:
    void mnuOpenClick();
    void btnWriteClick();
    void btnVerifyClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // The chosen file opened for reading when it is still the file that was chosen and fits the
    // chip; nullopt after a message saying why not.
    bool openDataFile(QFile& file);
    std::size_t deviceSize() const;
    // The file at `path` opened through the file reader: a regular file the chip can hold.
    SafeFile::Opened openFile(const QString& path, QFile& file) const;
    // Write All stopped because the file gave `got` bytes of the `size` it had when it was
    // chosen; `written` of them went to the chip.
    void fileEndedEarly(const QFile& file, std::size_t got, std::size_t written, std::size_t size);
    TAdapterStatus VerifyData(std::span<const std::uint8_t> file,
                              std::span<const std::uint8_t> chip, std::size_t address);

    QString openDefaultExt_ = QStringLiteral("hex");
    bool busy_ = false;
};

// The window created last (null once it is gone).
extern QPointer<TfrmLargeFlash> frmLargeFlash;

} // namespace pardune
