#pragma once
// A memory editor window as a view over its chip: the grid pair with its editing commands, the
// bus operations Read Byte, Read All, Write Byte, Write All and Verify, the image files of File >
// Open and Save As, the busy state, the progress and the texts, all configured by one options
// row per window class. Everything the window asks of the chip goes through a MemoryDevice that
// the row makes; the window never builds a frame.
//
// The program's windows derive from it and add what is theirs alone (Pardune's instruction
// set, for instance). Closing a window whose image holds changes of the user's asks "Save
// changes?" first, in every program, and so does File > Open before another file takes their
// place.

#include "devices/MemoryDevice.h"
#include "images/ImageDialogs.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/memory/MemoryGrid.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>

class AdapterLink;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolBox;
class QVBoxLayout;

// What tells one memory window class from another.
struct MemoryViewOptions {
    const char* className = ""; // "TfrmSmallEE": the objectName is the name without the "T"
    MemImage::Program program = MemImage::Program::Kelmora; // the image files' table
    bool large = false;  // two address bytes: 4-digit labels, Go To, the grid busy with the buttons
    bool eeprom = false; // page size and write time
    bool splitOption = false; // the 24LC515 check box (shown by the launcher)
    int addressDigits = 3;    // least hex digits of lblWordAddress
    int copyDigits = 3;       // least hex digits a copy edit is rewritten with when left
    const char* fillFromName = "edtFrom";
    const char* fillToName = "edtTo";
    const char* fillWithName = "edtPreset";
    const char* saveAsName = "mnuSaveAs";
    const char* checkerName = "mnuCheckerBoard";
    const char* invCheckerName = "mnuInvCheckerBoard";
    const char* checkerCaption = "Checkerboard";
    const char* invCheckerCaption = "Inverted Checkerboard";
    const char* readAllHint = "";
    const char* writeAllHint = "";
    const char* verifyHint = "";
    bool addressCombo = true; // the device address list (buses without one hide it)
    const char* addressItems = "A0 A2 A4 A6 A8 AA AC AE"; // blank-separated
    const char* addressHint = "I²C Address Selection";
    int startAddressItem = 0;
    bool upcaseAddressOnExit = false; // cmbAddressExit
    // Read All: a progress bar, or this text in panel 0 (neither: nothing shown while it runs).
    bool readAllProgress = false;
    const char* readAllText = nullptr;
    const char* verifyText = "";                         // panel 0 while Verify runs
    const char* verifyExpectedText = "Correct value=0x"; // third line of Verify's error box
    const char* fillButtonName = "btnFill";
    bool writeByteBusy = true; // Write Byte inside the busy state
    // An EEPROM window's Write Byte waits the write time after a byte the chip took, as Write
    // All does after each page, so that the next operation finds the write cycle over.
    bool writeByteWaits = true;
    bool fileCommandsClearMessage = true; // Open and Save As first empty panel 0
    // A .mem file's device address selects the list item of that address (else it becomes the
    // address text as it is).
    bool memSelectsAddressItem = true;
    bool memSetsPageAndTime = false; // a .mem file sets page size and write time

    // Controls and their start values.
    const char* pageSizeItems = "1 8 16 32 64"; // blank-separated
    int startPageSizeItem = -1;                 // -1: item 2 in the large windows, else none
    const char* writeTimeName = "spnWriteCycle";
    const char* writeTimeCaption = "Write Time";
    int writeTimeStart = 10;
    const char* wordAddressStart = "000";
    const char* fillFromStart = nullptr; // nullptr: "0000" in the large windows, else empty
    const char* fillToStart = nullptr;   // nullptr: empty
    bool completeFillWith = true;        // leaving the fill value edit completes it
    bool completeFillRange = false;      // leaving the fill range edits completes them as well
    bool textGrid = true;                // the character grid beside the hex grid
    const char* deviceSizeCaption = "Device Size";
    // The controls on three navigation panels, one shown at a time: "Read and Write" (the byte
    // address and the bus buttons), "Edit" (fill and copy) and "Device Setup" (size, address,
    // page size, write time); otherwise in one column.
    bool navigationPanels = false;
    bool hexSelectsText = true; // a hex cell selects its character cell (not in large EEPROMs)
    bool copyCommands = true;   // the Copy Block group
    bool gotoCommand = true;    // Go To Byte in the large windows
    int rowHeaderWidth = 30;
    int columnWidth = 23;

    // Progress and busy state.
    int progressWidth = 250;       // ProgressPanel while an operation runs, MessagePanel after
    bool progressFromZero = false; // step j of n shows j * 100 / (n - 1), not (j + 1) * 100 / n
    bool readAllBusy = true;       // Read All inside the busy state

    // The statuses the operations show: the device's own, another code, or nothing. Buses whose
    // devices report no status (SPI) show their windows' codes for success and failure.
    static constexpr int DeviceStatus = -1;
    static constexpr int NoStatus = -2;
    int readByteSuccess = DeviceStatus;
    int readByteFailure = DeviceStatus;
    int readAllSuccess = DeviceStatus;
    int readAllFailure = DeviceStatus;
    int writeSuccess = DeviceStatus; // Write Byte and Write All
    int verifyReadFailure = DeviceStatus;
    // The chip behind the window, for a device of `size` bytes on `link`.
    std::function<std::unique_ptr<MemoryDevice>(AdapterLink& link, std::size_t size)> makeDevice =
        nullptr;
};

class MemoryWindowView : public DeviceWindow {
    Q_OBJECT
public:
    MemoryWindowView(MainFrame* frame, const MemoryViewOptions& options);

    const MemoryViewOptions& viewOptions() const { return options_; }
    MemoryEditor* editor() const { return editor_; }
    MemoryImage* image() const { return editor_->image(); }
    MemoryGridView* stgMemory() const { return editor_->stgMemory(); }
    MemoryGridView* stgText() const { return editor_->stgText(); }

    // Sets both grids to `rowCount` rows: the header row and rowCount - 1 rows of 16 bytes,
    // every byte FF.
    void setRowCount(int rowCount);
    int rowCount() const { return editor_->image()->rows() + 1; }

    // True when the user changed a byte of this window's image (typing into either grid, Fill,
    // Copy Block, a pattern) since it was created or a file was opened or saved; a command that
    // leaves every byte as it was and a read from the chip leave it as it is.
    bool MemoryModified = false;

    QLabel* lblDeviceSize = nullptr;
    QLabel* lblWordAddress = nullptr;
    QComboBox* cmbAddress = nullptr;
    QComboBox* cmbPageSize = nullptr;  // EEPROM windows
    QSpinBox* spnWriteCycle = nullptr; // EEPROM windows
    QCheckBox* chbSplit = nullptr;     // the 24LC515 option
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

    // The most characters the user may type into `edit`; texts the program sets are never cut.
    static void setTypingLimit(QLineEdit* edit, int characters);
    static int typingLimit(const QLineEdit* edit);

    // The busy state around a bus operation: the operation buttons' clicks do nothing while
    // it lasts; the large windows also hold the hex grid (it keeps its look).
    void Disable();
    void Enable();
    bool isDetached(QPushButton* button) const { return detached_.count(button) != 0; }

    // Reads the chip and compares it with the grid: 0 when every block matched, else the status
    // to show (153 after the first difference was reported; 255 when it could not start).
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
    void mnuGotoClick();
    void checkerboardClick();
    void invCheckerboardClick();
    void chbSplitClick();

protected:
    // Where a window's own controls go: the column of controls left of the grids or, with
    // navigation panels, the panel of that name. Insert them before the layout's last item, the
    // stretch.
    enum class ControlPanel { ReadAndWrite, Edit, DeviceSetup };
    QVBoxLayout* controlColumn(ControlPanel panel) const {
        return controlColumns_[static_cast<int>(panel)];
    }
    // Makes the column of controls as wide as its widest control needs, after a window added its
    // own.
    void fitControlPanel();
    // The chip behind the window for one operation that reads or writes it (the options row's
    // by default); null after an error box, which stops the operation. Only what the operation
    // sends is checked: a setting that only writes use does not stop a read.
    virtual std::unique_ptr<MemoryDevice> createDevice(std::size_t size, MemoryAccess access);
    // Closing asks about the user's changes; Yes runs Save As (a cancelled or failed save keeps
    // the window and its changes).
    bool hasUnsavedChanges() const override { return MemoryModified; }
    bool saveChanges() override { return saveAs(); }

private:
    // The outcome of an operation that ran on the chip; none when it stopped before (after its
    // error box), so that nothing is shown after that box.
    using Outcome = std::optional<TAdapterStatus>;

    void buildControls();
    void buildMenus();
    void connectButton(QPushButton* button, void (MemoryWindowView::*slot)());
    std::size_t deviceSize() const;
    std::optional<std::uint8_t> baseAddress();
    std::optional<std::size_t> wordAddress();
    bool splitActive() const;
    // The chip set to the window's address and options, able to reach bytes first to last;
    // null after an error box.
    std::unique_ptr<MemoryDevice> prepareDevice(std::size_t first, std::size_t last,
                                                MemoryAccess access);
    // The chip for the byte at lblWordAddress, which goes to `address`.
    std::unique_ptr<MemoryDevice> prepareByte(std::size_t& address, MemoryAccess access);

    // Prepares the chip for the whole image, runs `operation` inside the busy state and shows
    // its status.
    void runOnChip(TAdapterStatus (MemoryWindowView::*operation)(MemoryDevice&));
    TAdapterStatus readAll(MemoryDevice& device);
    TAdapterStatus writeAll(MemoryDevice& device);
    Outcome runVerify();
    // The wait after a write the chip took: an EEPROM window's Write Time, which its chip's write
    // cycle must not outlast; none in a RAM window.
    std::optional<std::uint32_t> writeCycle() const;
    // Compares one block read from the chip with the image from `first` on; 153 after showing
    // the first difference, else 0.
    TAdapterStatus VerifyData(std::size_t first, std::span<const std::uint8_t> read);
    // The progress panel, repainted only when its value changes.
    void beginProgress();
    void setProgress(std::size_t done, std::size_t total);
    // Progress after step `step` (from 0) of `steps`, by the window's rule.
    void stepProgress(std::size_t step, std::size_t steps);
    // Shows `status` by the rule: the device's status, the rule's code or nothing.
    void showStatus(int rule, TAdapterStatus status);
    void endProgress();

    const MemImage::WindowFiles& files() const;
    // A .mem file's device address: the list item of that address is selected; without one the
    // address stays and panel 0 says so.
    void takeMemAddress(std::uint8_t address);

    MemoryViewOptions options_;
    MemoryEditor* editor_ = nullptr;
    QVBoxLayout* controlColumns_[3] = {};
    QWidget* controlPanel_ = nullptr;
    QToolBox* navigation_ = nullptr;
    std::set<QPushButton*> detached_;
    int progress_ = -1;
    // The file dialogs' state between their runs.
    int openFilterIndex_ = 1;
    int saveFilterIndex_ = 1;
    QString openDefaultExt_;
    QString saveDefaultExt_;
    QString saveFileName_;
};
