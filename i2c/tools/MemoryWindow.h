#pragma once
// The four I2C memory editors (serial EEPROM and RAM/FRAM, small and large) as one window
// configured by a table row: the grid pair with its editing commands, the bus operations Read
// Byte, Read All, Write Byte, Write All and Verify, the image files, the busy state and the save
// question. TfrmSmallEE, TfrmSmallRAM, TfrmEEPROM and TfrmLargeRAM are thin classes over it.
//
// Addressing. Small windows (16 bytes to 2 KB, one address byte): byte a lies in block a div 256,
// answered under the device address A + 2 (a div 256). Large windows (4 KB to 64 KB, two address
// bytes, high first): one device address A; with the 24LC515 option the upper 32 KB answer under
// A + 8 with the high address byte's bit 7 cleared.

#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/memory/MemoryGrid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace kelmora {

enum class MemoryKind : std::uint8_t { SmallEE, SmallRAM, LargeEE, LargeRAM };

// What tells the four windows apart.
struct MemoryWindowSpec {
    MemoryKind kind;
    const char* className; // "TfrmSmallEE", also the image-file table's key
    bool large;
    bool eeprom;
    int addressDigits;        // least hex digits of lblWordAddress
    int copyDigits;           // least hex digits the copy edits are rewritten with
    const char* fillFromName; // edtFrom / edtFillFrom
    const char* fillToName;
    const char* fillWithName;
    const char* saveAsName;  // mnuSaveAs / mnuEESaveAs
    const char* checkerName; // mnuCheckerBoard / mnuCheckerboard
    const char* invCheckerName;
    const char* checkerCaption;
    const char* invCheckerCaption;
    const char* readAllHint;
    const char* writeAllHint;
    const char* verifyHint;
    int startAddressItem;     // "A0" (0) or "A8" (4)
    bool upcaseAddressOnExit; // cmbAddressExit
    const char* verifyText;   // MessagePanel while Verify runs
};

const MemoryWindowSpec& memoryWindowSpec(MemoryKind kind);

class MemoryWindow : public DeviceWindow {
    Q_OBJECT
public:
    MemoryWindow(MainFrame* frame, MemoryKind kind);

    const MemoryWindowSpec& config() const { return config_; }
    MemoryEditor* editor() const { return editor_; }
    MemoryImage* image() const { return editor_->image(); }
    MemoryGridView* stgMemory() const { return editor_->stgMemory(); }
    MemoryGridView* stgText() const { return editor_->stgText(); }

    // Sets both grids to `rowCount` rows: the header row and rowCount - 1 rows of 16 bytes,
    // every byte FF.
    void setRowCount(int rowCount);
    int rowCount() const { return editor_->image()->rows() + 1; }

    // True when the user typed into this window's hex grid since it was created or a file was
    // opened or saved.
    bool MemoryModified = false;

    QLabel* lblDeviceSize = nullptr;
    QLabel* lblWordAddress = nullptr;
    QComboBox* cmbAddress = nullptr;
    QComboBox* cmbPageSize = nullptr;  // EEPROM windows
    QSpinBox* spnWriteCycle = nullptr; // EEPROM windows
    QCheckBox* chbSplit = nullptr;     // large EEPROM window
    QPushButton* btnReadOne = nullptr;
    QPushButton* btnRead = nullptr;
    QPushButton* btnWriteOne = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnVerify = nullptr;
    QLineEdit* fillFrom = nullptr; // edtFrom / edtFillFrom
    QLineEdit* fillTo = nullptr;   // edtTo / edtFillTo
    QLineEdit* fillWith = nullptr; // edtPreset / edtFillWith
    QPushButton* btnFill = nullptr;
    QLineEdit* edtCopyStart = nullptr;
    QLineEdit* edtCopyEnd = nullptr;
    QLineEdit* edtTargetStart = nullptr;
    QPushButton* btnCopy = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QAction* mnuGoto = nullptr; // large windows

    // The busy state around a bus operation: the operation buttons' clicks do nothing while
    // it lasts; the large windows also disable the hex grid.
    void Disable();
    void Enable();
    bool isDetached(QPushButton* button) const { return detached_.count(button) != 0; }

    // Reads the chip and compares it with the grid: 0 when every block matched, else the status
    // to show (153 after the first difference was reported).
    TAdapterStatus Verify();

    // Save As; true when the image was written.
    bool saveAs();

public slots:
    void btnReadOneClick();
    void btnReadClick();
    void btnWriteOneClick();
    void btnWriteClick();
    void btnVerifyClick();
    void btnFillClick();
    void btnCopyClick();
    void mnuOpenClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void mnuGotoClick();
    void checkerboardClick();
    void invCheckerboardClick();
    void chbSplitClick();

protected:
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;

private:
    void buildControls();
    void buildMenus();
    void connectButton(QPushButton* button, void (MemoryWindow::*slot)());
    std::size_t deviceSize() const;
    std::size_t blockSize() const;
    std::optional<std::uint8_t> baseAddress();
    // The device address of block `block` of a small window; nullopt (after a message) when it
    // would pass 0xFE.
    std::optional<std::uint8_t> blockAddress(std::uint8_t base, std::size_t block);
    std::optional<std::size_t> wordAddress();
    bool splitActive() const;

    TAdapterStatus readAllSmall(std::uint8_t base);
    TAdapterStatus readAllLarge(std::uint8_t base);
    TAdapterStatus writeAllSmall(std::uint8_t base);
    TAdapterStatus writeAllLargeEE(std::uint8_t base);
    TAdapterStatus writeAllLargeRAM(std::uint8_t base);
    // The block read frame of either window kind.
    std::vector<std::uint8_t> blockReadFrame(std::uint8_t device, std::size_t block) const;
    // Compares one block read from the chip with the image from `first` on; 153 after showing
    // the first difference, else 0.
    TAdapterStatus VerifyData(std::size_t first, std::span<const std::uint8_t> read);
    // Reads the status byte of a write's reply (`length` bytes asked); 255 when none came.
    TAdapterStatus writeReplyStatus(std::size_t length);

    const MemoryWindowSpec& config_;
    MemoryEditor* editor_ = nullptr;
    std::set<QPushButton*> detached_;
    // The file dialogs' state between their runs.
    int openFilterIndex_ = 1;
    int saveFilterIndex_ = 1;
    QString openDefaultExt_;
    QString saveDefaultExt_;
    QString saveFileName_;
};

} // namespace kelmora
