// The Device menu's items of the four-register and register-less I/O expanders. Each item runs
// its launcher: create the window (once, or anew on every click), the settings that go before
// showing it (caption, hidden groups), show it, EnableMenus, then the other settings (the
// address list and its item, the unit's DeviceAddress, the fixed address).

#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/PCA9670.h"
#include "panels/expanders/PCA9671.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "shell/Main.h"

#include "ui/blocks/AddressSelector.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include <span>

namespace kelmora {

namespace {
using launchers::addItem;
using launchers::once;
using launchers::show;

// The register-less windows: one launcher per chip, a new window on every click.
struct PortChip {
    const char* item;    // the menu item's name
    const char* caption; // the window's
    std::span<const char* const> addresses;
    bool withoutResetAndId = false;
    bool hideAfterShowing = false; // the groups are hidden after the list is filled
};

void hideResetAndId(PortExpanderPanel& window) {
    window.grbDeviceID->hide();
    window.grbSoftwareReset->hide();
}

template <class Form>
void launchPortWindow(TfrmMain& frame, QPointer<Form>& variable, const PortChip& chip) {
    variable = new Form(&frame);
    Form& window = *variable;
    window.setCaption(QString::fromUtf8(chip.caption));
    if (chip.withoutResetAndId && !chip.hideAfterShowing)
        hideResetAndId(window);
    show(window, frame);
    window.cmbAddress->setAddresses(chip.addresses);
    window.cmbAddress->select(0);
    if (chip.withoutResetAndId && chip.hideAfterShowing)
        hideResetAndId(window);
}

const PortChip portChips8[] = {
    {"mnuPCA8574", "PCA8574 8-bit IO Expander", PCA9670::PCF8574Addresses, true},
    {"mnuPCA8574A", "PCA8574A 8-bit IO Expander", PCA9670::PCF8574AAddresses, true},
    {"mnuPCA9670", "PCA9670 8-bit IO Expander", PCA9670::PCA9670Addresses},
    {"mnuPCA9672", "PCA9672 8-bit I/O Expander", PCA9670::PCA9672Addresses},
    {"mnuPCA9674", "PCA9674 8-bit I/O Expander", PCA9670::PCA9670Addresses},
    {"mnuPCA9674A", "PCA9674A 8-bit I/O Expander", PCA9670::PCA9674AAddresses},
    {"mnuPCF8574", "PCF8574 8-bit I/O Expander", PCA9670::PCF8574Addresses, true},
    {"mnuPCF8574A", "PCF8574A 8-bit I/O Expander", PCA9670::PCF8574AAddresses, true},
};

const PortChip portChips16[] = {
    {"mnuPCA8575", "PCA8575 16-bit I/O Expander", PCA9671::PCF8575Addresses, true},
    {"mnuPCA9671", "PCA9671 16-bit I/O Expander", PCA9671::PCA9671Addresses},
    {"mnuPCA9673", "PCA9673 16-bit I/O Expander", PCA9671::PCA9673Addresses},
    {"mnuPCA9675", "PCA9675 16-bit I/O Expander", PCA9671::PCA9671Addresses},
    {"mnuPCF8575", "PCF8575 16-bit I/O Expander", PCA9671::PCF8575Addresses, true, true},
};

void mnuPCA9536Click(TfrmMain& frame, const QString& sender) {
    TfrmPCA9536& window = once(frmPCA9536, frame);
    show(window, frame);
    window.lblAddress->setText(sender == QLatin1String("mnuPCA9536") ? QStringLiteral("0x82")
                                                                     : QStringLiteral("0x92"));
}

void mnuPCA9554Click(TfrmMain& frame, const QString& sender) {
    TfrmPCA9554& window = once(frmPCA9554, frame);
    show(window, frame);
    struct Choice {
        const char* item;
        int index;
        std::uint8_t address;
    };
    static constexpr Choice choices[] = {{"mnuPCA9538", 16, 0xE0},
                                         {"mnuPCA9534", 8, 0x70},
                                         {"mnuPCA9554A", 8, 0x70},
                                         {"mnuPCA9554", 0, 0x40}};
    for (const Choice& choice : choices)
        if (sender == QLatin1String(choice.item)) {
            window.cmbAddress->select(choice.index);
            Pca9554::DeviceAddress = choice.address;
            return;
        }
}

void mnuPCA9556Click(TfrmMain& frame, const QString&) {
    show(once(frmPCA9556, frame), frame);
}

void mnuPCA9555Click(TfrmMain& frame, const QString& sender) {
    TfrmPCA9555& window = once(frmPCA9555, frame);
    show(window, frame);
    const bool pca9539 = sender == QLatin1String("mnuPCA9539");
    window.cmbAddress->select(pca9539 ? 8 : 0);
    Pca9555::DeviceAddress = pca9539 ? 0xE8 : 0x40;
}

template <class Form>
void addPortItem(TfrmMain& frame, QMenu* menu, QPointer<Form>& variable, const PortChip& chip) {
    // The item's caption is the chip's name: the caption's first word.
    const QByteArray name =
        QString::fromUtf8(chip.caption).section(QLatin1Char(' '), 0, 0).toUtf8();
    addItem(frame, menu, chip.item, name.constData(), [&frame, &variable, &chip](const QString&) {
        launchPortWindow(frame, variable, chip);
    });
}
} // namespace

void installExpanderLaunchers(TfrmMain& frame) {
    addItem(frame, frame.mnu4bitIOExpanders, "mnuPCA9536", "PCA9536", mnuPCA9536Click);
    addItem(frame, frame.mnu4bitIOExpanders, "mnuPCA9537", "PCA9537", mnuPCA9536Click);

    QMenu* eight = frame.mnu8bitIOExpanders;
    addPortItem(frame, eight, frmPCA9670, portChips8[0]);
    addPortItem(frame, eight, frmPCA9670, portChips8[1]);
    addItem(frame, eight, "mnuPCA9534", "PCA9534", mnuPCA9554Click);
    addItem(frame, eight, "mnuPCA9538", "PCA9538", mnuPCA9554Click);
    addItem(frame, eight, "mnuPCA9554", "PCA9554", mnuPCA9554Click);
    addItem(frame, eight, "mnuPCA9554A", "PCA9554A", mnuPCA9554Click);
    addItem(frame, eight, "mnuPCA9556", "PCA9556", mnuPCA9556Click);
    addItem(frame, eight, "mnuPCA9557", "PCA9557", mnuPCA9556Click);
    for (std::size_t i = 2; i < std::size(portChips8); ++i)
        addPortItem(frame, eight, frmPCA9670, portChips8[i]);

    QMenu* sixteen = frame.mnu16bitIOExpanders;
    addPortItem(frame, sixteen, frmPCA9671, portChips16[0]);
    addItem(frame, sixteen, "mnuPCA9535", "PCA9535", mnuPCA9555Click);
    addItem(frame, sixteen, "mnuPCA9539", "PCA9539", mnuPCA9555Click);
    addItem(frame, sixteen, "mnuPCA9555", "PCA9555", mnuPCA9555Click);
    for (std::size_t i = 1; i < std::size(portChips16); ++i)
        addPortItem(frame, sixteen, frmPCA9671, portChips16[i]);
}

} // namespace kelmora
