#pragma once
// The "Device ID" group of the expander windows: reads the three-byte Device ID of the
// I2C-bus standard (reserved address F8h / F9h, the chip's own address written between,
// repeated START, three bytes read) and shows it as bytes and decoded:
// manufacturer = B0 x 16 + B1 div 16 (12 bits), part = (B1 AND 0F) x 32 + B2 div 8 (9 bits),
// revision = B2 AND 07. A read whose status is not 0 changes nothing.

#include "devices/RegisterIo.h"

#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace kelmora {

struct DeviceIdTexts {
    QString manufacturer; // "Manufacturer ID : 00D"
    QString part;         // "Part ID : 08B"
    QString revision;     // "Revision : 7"
};
// `prefix` stands before each number ("0x" in the windows that show it).
DeviceIdTexts decodeDeviceId(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                             const QString& prefix = {});

class DeviceIdGroup : public QGroupBox {
    Q_OBJECT
public:
    // `address`: the address byte written after F8h to name the chip (nullopt: conversion
    // error shown). `prefix`: what the labels show before the decoded numbers.
    DeviceIdGroup(RegisterIo& io, std::function<std::optional<std::uint8_t>()> address,
                  QWidget* parent, const QString& prefix = {});

    std::array<QLabel*, 3> DeviceID{};
    QLabel* lblManufacturer = nullptr;
    QLabel* lblPartID = nullptr;
    QLabel* lblRev = nullptr;

public slots:
    void btnReadDeviceIDClick();

private:
    RegisterIo& io_;
    std::function<std::optional<std::uint8_t>()> address_;
    QString prefix_;
};

} // namespace kelmora
