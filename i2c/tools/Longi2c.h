#pragma once
// The user-definable device: any I2C chip organised as up to 256 byte registers at
// sub-addresses 0 to MaxRegister. The window shows the values in a 16 x 16 grid (the grid's
// texts are the values), writes and reads one register or all of them (as one block or register
// by register), keeps a name, a bus address and a description per register in a definition file
// and opens the define and edit-register dialogs and the slider, bit and spin tool windows, which
// work on this window.

#include "formats/DeviceFiles.h"
#include "link/StatusTexts.h"
#include "tools/UserDevice.h"
#include "ui/frame/DeviceWindow.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class HexByteEdit;
class MainFrame;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QPushButton;
class QTableView;

namespace kelmora {

class RegisterGridModel;
class TfrmDefine;
class TfrmEditCell;

class TfrmLongI2C : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int EditMenuGroup = 3;
    static constexpr int Registers = DeviceFiles::Registers;
    // The band colour of odd grid rows (clMoneyGreen) and the cell colours the dialogs and the
    // recent-file open give.
    static QColor moneyGreen();
    static QColor windowColour(); // clWindow
    static QColor greyCell();     // COLORREF 0x808080
    static QColor blueCell();     // COLORREF 0xFF0000

    explicit TfrmLongI2C(MainFrame* frame);
    ~TfrmLongI2C() override;

    static QString defaultCaption(); // "User Definable Device"

    // The device (the unit's variables the dialogs and tool windows share).
    std::uint8_t DeviceAddress = 0;
    int MaxRegister = Registers - 1;
    int CurrentRow = 1; // grid row and column of the selected register, both from 1
    int CurrentCol = 1;
    int CurrentRegister() const { return (CurrentRow - 1) * 16 + (CurrentCol - 1); }
    std::array<QString, Registers> RegisterDescriptions;
    QString DeviceFileName;
    bool DeviceModified = false;
    DeviceFiles::RecentFiles MRUList;

    // Controls, each with its name as objectName.
    QTableView* stgMemory = nullptr;
    HexByteEdit* edtAddress = nullptr;
    QLabel* pnlRegister = nullptr;
    QPushButton* btnWriteOne = nullptr;
    QPushButton* btnReadOne = nullptr;
    QPushButton* btnSlider = nullptr;
    QPushButton* btnSpin = nullptr;
    QPushButton* btnBits = nullptr;
    QCheckBox* chbOneAtATime = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnRead = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* MRUDiv = nullptr;
    std::array<QAction*, DeviceFiles::RecentFiles::Capacity> mru{}; // mru1 to mru4

    // The grid in its own terms: row 0 and column 0 are the headers, cell (c, r) holds register
    // (r - 1) * 16 + (c - 1).
    int RowCount() const;
    QString Cells(int column, int row) const;
    QString cellOf(int reg) const;
    void setCellOf(int reg, const QString& text);
    std::optional<QColor> cellColour(int reg) const;
    void setCellColour(int reg, std::optional<QColor> colour);
    // MaxRegister and the grid's rows (MaxRegister div 16 + 2).
    void setMaxRegister(int maxRegister);
    // Selects `reg`'s cell, which makes it the current register (stgMemoryClick).
    void selectRegister(int reg);

    // Validates the address field and sets DeviceAddress; "Invalid address" otherwise.
    bool CheckAddress();
    // Puts `text` into the address field and runs its change rule whether the text changed or
    // not, so that DeviceAddress (which a save writes) is always the address shown.
    void setAddressText(const QString& text);
    // The value of register `reg`'s cell, which must be two hex digits: anything else (a file
    // can bring "123") shows the conversion error on `parent` and gives nullopt.
    std::optional<std::uint8_t> registerValue(int reg, QWidget* parent);
    void stgMemoryClick();
    void ReadAllBytes();
    void ReadOneByteAtATime();
    void WriteAllBytes();
    void WriteOneByteAtATime();
    // A tool window's write of the current register; the status, `substitute` when the frame
    // did not go out whole, nullopt when nothing was sent.
    std::optional<TAdapterStatus> writeCurrentRegister(std::uint8_t value,
                                                       TAdapterStatus substitute);

    // The device as the files carry it, and back.
    DeviceFiles::Device device() const;
    // The File and Edit menus: off while the define dialog edits the current device or an
    // edit-register dialog is open (`going` is a dialog on its way out).
    void setFileAndEditEnabled(bool enabled);
    void updateMenuLock(const QObject* going = nullptr);
    // Closes every slider, bit and spin window of this device.
    void releaseToolWindows();
    QList<QWidget*> toolWindows() const;
    // Prints the device's lines on `printer` in a fixed font.
    void printDevice(QPagedPaintDevice& printer) const;

    // Save and Save As; true when the device is on disk.
    bool save();
    bool saveAs();

public slots:
    void btnWriteOneClick();
    void btnReadOneClick();
    void btnReadClick();
    void btnWriteClick();
    void CreatefrmSliderClick();
    void mnuBitWiseClick();
    void frmSpinClick();
    void ResetGridClick();
    void mnuDefineClick();
    void mnuEditCurrentDeviceClick();
    void mnuEditCurrentCellClick();
    void mnuLoadClick();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void mnuSaveASCIIClick();
    void mnuPrintClick();
    void mruClick(int index); // mru1 to mru4: index 0 to 3
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

protected:
    // Closing asks "Would you like to save this device?" itself (Yes, No) and leaves no unsaved
    // change behind it for the base's "Save changes?".
    bool FormCloseQuery() override;
    bool hasUnsavedChanges() const override { return DeviceModified; }
    void FormActivate() override;

private:
    void buildControls();
    void buildMenus();
    void initialise();
    void edtAddressChange(std::uint32_t value);
    void showRegister(); // pnlRegister for CurrentRegister
    void DisplayMRU();
    void UpdateMRU(const QString& name);
    // "Save changes?" before another file is opened: false when the open must stop.
    bool settleBeforeOpen();
    // Puts a device read from a file into the window.
    void applyDevice(const DeviceFiles::Device& device, bool colourCells);
    bool openFile(const QString& name, bool recent);
    bool writeDefinition(const QString& path, DeviceFiles::SaveKind kind);
    // The values of registers 0 to MaxRegister from the cells; nullopt (after the conversion
    // error) when one is no number.
    std::optional<std::vector<std::uint8_t>> cellValues();
    void showRed(const QString& text);
    template <class Tool> void openToolWindow(const char* baseName);

    MainFrame* mainFrame_;
    RegisterGridModel* grid_ = nullptr;
    std::unique_ptr<UserDevice> device_;
    QList<QPointer<QWidget>> tools_;
    int toolNumber_ = 0;
    QString saveFolder_; // the save dialog's first folder: the current folder at start
};

// The user-definable device window while one is open.
extern QPointer<TfrmLongI2C> frmLongI2C;

} // namespace kelmora
