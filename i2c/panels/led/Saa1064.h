#pragma once
// The window of the four-digit LED display driver SAA1064: the control register (display mode,
// digit blanking, segment test, output current) and the four digit registers as check boxes,
// one register written per change under Auto Write, Write All of the five registers, the chip's
// status byte, and the six data bytes kept in a data file (Saa1064Record.h) through the frame
// window's open and save dialogs. The registers are the chip's map (devices/maps/Saa1064Map.h),
// whose power-on values the window opens at; a RegisterDevice over it holds what every write sent.

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"
#include "devices/maps/Saa1064Map.h"
#include "formats/Saa1064Record.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

class AddressSelector;
class AutoWriteBox;
class DigitDisplay;
class MatrixDisplay;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
struct FileDialogSpec;

namespace kelmora {

namespace Saa1064 {
// The chip's 8-bit write address and the window's copies of its registers.
extern std::uint8_t DeviceAddress;
extern std::uint8_t SAAControl;
extern std::array<std::uint8_t, 4> SAADigit; // digits 1 to 4
// The register of the control changed last (0 control, n digit n).
extern int SelectedRegister;
// The data bytes were changed since the window was created, a file opened or saved.
extern bool DataModified;
} // namespace Saa1064

class TfrmSAA1064 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    // `openDialog` and `saveDialog`: the frame window's dialogs, which keep what the window sets.
    TfrmSAA1064(MainFrame* frame, FileDialogSpec& openDialog, FileDialogSpec& saveDialog);

    RegisterRows registerMap() const override { return saa1064::Map; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return &device_; }
    // The chip's registers as last written (whatever the write's status).
    const RegisterDevice& device() const { return device_; }

    QSlider* trbBright = nullptr;
    QPushButton* btnWrite = nullptr;

public slots:
    void chbControlClick(int bit);
    void trbBrightChange(int position);
    void chbDigitClick(int digit, int bit);
    void SAAI2CDigit();
    void cmbAddressChange(int index);
    void btnWriteClick();
    void btnReadClick();
    void mnuOpenExecute();
    // False when the dialog was cancelled or the file could not be written.
    bool mnuSaveAsClick();

protected:
    void FormActivate() override;
    bool hasUnsavedChanges() const override { return Saa1064::DataModified; }
    bool saveChanges() override { return mnuSaveAsClick(); }

private:
    void FormCreate();
    void build();
    QGroupBox* buildDigit(int digit);
    void buildMenu();
    void showControl();
    void showDigit(int digit);
    void showDynamicDigits();
    void changed(int reg);
    void apply(const Saa1064File::TSAA1064FileRecord& record);
    // Holds `bytes` in the registers from `first` on, then writes them in one frame.
    TAdapterStatus send(std::uint8_t first, std::span<const std::uint8_t> bytes,
                        TAdapterStatus substitute);

    RegisterDevice device_{RegisterMap{.registers = saa1064::Map}};
    RegisterIo io_;
    FileDialogSpec& opnDialog_;
    FileDialogSpec& savMemory_;

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbEnabled = nullptr;
    QLabel* ledStatus = nullptr;
    std::array<QCheckBox*, 4> chbControl{};
    DigitDisplay* ledCurrent = nullptr;
    MatrixDisplay* edtControl = nullptr;
    std::array<QGroupBox*, 4> grbDigit{};
    std::array<MatrixDisplay*, 4> edtDigit{};
    std::array<std::array<QCheckBox*, 8>, 4> chbDigit{}; // [digit][bit]
};

extern QPointer<TfrmSAA1064> frmSAA1064;

} // namespace kelmora
