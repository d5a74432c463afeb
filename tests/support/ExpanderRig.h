/*
 * Sets up simulated expander chips on the frame's bus and opens their windows for tests.
 * ExpanderRig adds each chip as a member at its 7-bit address. Its constructor then adds the
 * reserved-address responders and calls frames(). Each window helper opens the form inside the
 * frame through open(), then picks the chip's address. PCA9536 windows take it as label text, and
 * the others take it through their address selector.
 */
#pragma once
// Expander windows on the simulated adapter: the chips of the tests, windows opened as their
// launchers leave them, controls found by objectName, frames as hex text.

#include "support/Controls.h"
#include "support/SimFrame.h"

#include "emulator/chips/expanders.h"
#include "panels/expanders/PCA9670.h"
#include "panels/expanders/PCA9671.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kelmora {

// The chip members are initialised in declaration order, before the constructor body runs, so
// every chip is on the bus before the reserved-address responders are added.
struct ExpanderRig : SimFrame {
    // The chips the window tests talk to (7-bit addresses).
    FourRegisterExpander& pca9536 = add<FourRegisterExpander>(0x41, "PCA9536");
    FourRegisterExpander& pca9537 = add<FourRegisterExpander>(0x49, "PCA9537");
    FourRegisterExpander& pca9554 = add<FourRegisterExpander>(0x20, "PCA9554");
    FourRegisterExpander& pca9538 = add<FourRegisterExpander>(0x70, "PCA9538");
    FourRegisterExpander& pca9557 = add<FourRegisterExpander>(0x18, "PCA9557");
    FourRegisterExpander& pca9539 = add<FourRegisterExpander>(0x74, "PCA9539");
    QuasiExpander& pca9670 = add<QuasiExpander>(0x10, "PCA9670");
    QuasiExpander& pcf8574a = add<QuasiExpander>(0x38, "PCF8574A");
    QuasiExpander& pcf8574 = add<QuasiExpander>(0x27, "PCF8574");
    QuasiExpander& pca9671 = add<QuasiExpander>(0x11, "PCA9671");

    ExpanderRig() {
        addReservedAddressResponders(bus());
        frames();
    }

    template <class Form> Form* open() {
        auto* window = new Form(frame.get());
        window->showInFrame();
        return window;
    }
    // The default "0x82" is the 8-bit form of the PCA9536's 7-bit address 0x41 (0x41 shifted left
    // by one).
    TfrmPCA9536* pca9536Window(const char* address = "0x82") {
        auto* window = open<TfrmPCA9536>();
        window->lblAddress->setText(QString::fromUtf8(address));
        return window;
    }
    // DeviceAddress is a static of Pca9554, shared by every such window, so the window opened last
    // decides it.
    TfrmPCA9554* pca9554Window(int index, std::uint8_t address) {
        auto* window = open<TfrmPCA9554>();
        window->cmbAddress->select(index);
        Pca9554::DeviceAddress = address;
        return window;
    }
    TfrmPCA9555* pca9555Window(int index, std::uint8_t address) {
        auto* window = open<TfrmPCA9555>();
        window->cmbAddress->select(index);
        Pca9555::DeviceAddress = address;
        return window;
    }
    // The address list must be set before select(), so that `index` counts into `addresses` rather
    // than the selector's earlier list.
    template <class Form> Form* portWindow(std::span<const char* const> addresses, int index = 0) {
        auto* window = open<Form>();
        window->cmbAddress->setAddresses(addresses);
        window->cmbAddress->select(index);
        return window;
    }
};

} // namespace kelmora
