#pragma once
// The non-volatile register chips' window: one group per chip, each with its own address.
//   PCA8550 (fixed at 9C) and PCA9559: one data byte, written alone after the address and read
//   with a plain read, a box per bit and an Auto Write box of the group's own;
//   PCA9561: four EEPROM bytes, the mode byte and the multiplexer input (read at FFh);
//   PCA9560: two EEPROM bytes, the mode byte, the multiplexer input, Read All and Write All.
// Every frame not sent whole takes status 170. The groups are built over their chips' rows of
// devices/maps/NonVolatileMaps.h; the PCA9560 and PCA9561 groups move their registers through a
// RegisterDevice over the chip's map, which holds what every read brought and every write sent.

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"
#include "devices/maps/NonVolatileMaps.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class AddressSelector;
class BitBoxGroup;
class HexByteEdit;
class MatrixDisplay;
class QComboBox;
class QLabel;

namespace kelmora {

namespace pca8550 {
extern std::uint8_t PCA8550Address;
extern std::uint8_t PCA9559Address;
extern std::uint8_t PCA9560Address;
extern std::uint8_t PCA9561Address;
extern std::uint8_t PCA8550Data;
extern std::uint8_t PCA9559Data;
extern const std::array<const char*, 4> Addresses;
// The mode bytes of the two mode lists, by item.
extern const std::array<std::uint8_t, 9> PCA9561Modes;
extern const std::array<std::uint8_t, 4> PCA9560Modes;
} // namespace pca8550

class TfrmPCA8550 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    explicit TfrmPCA8550(MainFrame* frame);

    // The window has no one map: each group has its chip's (registerMapOf).
    RegisterRows registerMap() const override { return {}; }
    RegisterRows registerMapOf(std::string_view model) const override;
    const RegisterDevice* heldRegisters(std::string_view model) const override {
        return device(model);
    }
    // The registers of the group of chip `model` as last read or written; null for the chips
    // without a map and for a model the window has no group for.
    const RegisterDevice* device(std::string_view model) const;

    QLabel* edtPCA8550Address = nullptr;
    QLabel* edt8550Data = nullptr;
    QLabel* edt9559Data = nullptr;
    BitBoxGroup* chb8550Data = nullptr;
    BitBoxGroup* chbPCA9559 = nullptr;
    AutoWriteBox* chb8550AutoWrite = nullptr;
    AutoWriteBox* chb9559AutoWrite = nullptr;
    AddressSelector* cmbPCA9559Address = nullptr;
    AddressSelector* cmbPCA9560Address = nullptr;
    AddressSelector* cmbPCA9561Address = nullptr;
    std::array<HexByteEdit*, 4> edtEE{};
    HexByteEdit* edt9560EE0 = nullptr;
    HexByteEdit* edt9560EE1 = nullptr;
    QComboBox* cmbSpecial = nullptr;
    QComboBox* cmbPCa9560Special = nullptr;
    MatrixDisplay* edtMuxIn = nullptr;
    MatrixDisplay* edtPCA9560 = nullptr;

    // The bus routines, at the group's address; each shows its status. WriteByte holds the byte
    // in the chip's registers, ReadByte the byte read.
    TAdapterStatus WriteByte(RegisterDevice& chip, std::uint8_t SubAddress, std::uint8_t DataByte);
    TAdapterStatus ReadByte(RegisterDevice& chip, std::uint8_t SubAddress);
    TAdapterStatus WriteOneByte(RegisterIo& io, std::uint8_t CommandByte);
    void Set8550CheckBoxes(std::uint8_t Data);
    void Set9559CheckBoxes(std::uint8_t Data);

public slots:
    void btnReadPCA9560Click();
    void btnWritePCA9560Click();

private:
    void dataBitClick(RegisterIo& io, std::uint8_t& byte, QLabel* shown, AutoWriteBox* autoWrite,
                      std::uint32_t mask, bool checked);
    void plainRead(RegisterIo& io, std::uint8_t& byte, QLabel* shown, BitBoxGroup* boxes);
    void writeField(RegisterDevice& chip, std::uint8_t reg, HexByteEdit* field);
    void readField(RegisterDevice& chip, std::uint8_t reg, HexByteEdit* field);
    void readMux(RegisterDevice& chip, MatrixDisplay* display);

    RegisterIo io8550_;
    RegisterIo io9559_;
    RegisterDevice pca9560_;
    RegisterDevice pca9561_;
    std::vector<std::uint8_t> ReplyBuffer;
};

extern QPointer<TfrmPCA8550> frmPCA8550;

} // namespace kelmora
