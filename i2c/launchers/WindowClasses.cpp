// The windows the Device menu opens, by class name, and the one launcher every catalog entry runs:
// take the window of the entry's class (a new one on every click, or the one in its form variable,
// created while that is empty), apply the entry's variant to it, show it in the frame and call
// EnableMenus, then apply the rest of the variant. A class says how its windows are shown
// (maximised, or maximised only when new and brought to the front as they are later); an entry
// may have its window shown before the variant is applied at all.

#include "launchers/Catalog.h"
#include "launchers/LauncherKit.h"

#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/PCA9502.h"
#include "panels/expanders/PCA9574.h"
#include "panels/expanders/PCA9575.h"
#include "panels/expanders/PCA9670.h"
#include "panels/expanders/PCA9671.h"
#include "panels/expanders/PCA9698.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9538a.h"
#include "panels/expanders/Pcal9555a.h"
#include "panels/expanders/SoftwareResetGroup.h"
#include "panels/expanders/pca8550.h"
#include "panels/led/PCA9530.h"
#include "panels/led/PCA9531.h"
#include "panels/led/PCA9532.h"
#include "panels/led/PCA9533.h"
#include "panels/led/PCA9550.h"
#include "panels/led/PCA9551.h"
#include "panels/led/PCA9552.h"
#include "panels/led/PCA9553.h"
#include "panels/led/PCA9626.h"
#include "panels/led/PCA9633.h"
#include "panels/led/PCA9634.h"
#include "panels/led/PCA9635.h"
#include "panels/led/PCA9685.h"
#include "panels/led/PCA9955.h"
#include "panels/led/PCA9955A.h"
#include "panels/led/PCA9956A.h"
#include "panels/led/Saa1064.h"
#include "panels/sensors/ControlByteGroup.h"
#include "panels/sensors/LM75.h"
#include "panels/sensors/PCA9541.h"
#include "panels/sensors/PCA9543.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/PCT2022.h"
#include "panels/sensors/PCT2075.h"
#include "panels/sensors/Pca9544.h"
#include "panels/sensors/SA56004.h"
#include "panels/sensors/SE97.h"
#include "panels/sensors/SE98.h"
#include "panels/sensors/ne1617.h"
#include "tools/Eeprom.h"
#include "tools/LargeRAM.h"
#include "tools/Longi2c.h"
#include "tools/MemoryLaunch.h"
#include "tools/MemoryWindow.h"
#include "tools/SmallEE.h"
#include "tools/SmallRAM.h"
#include "tools/Universal_III.h"

#include "ui/blocks/AddressSelector.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kelmora::catalog {

namespace {
enum class Stage { BeforeShowing, AfterShowing };

// How a class's windows are shown in the frame: as they are, maximised, or maximised when new and
// as they are when an entry's item brings the open one to the front.
enum class Shown { AsTheyAre, Maximised, MaximisedWhenNew };

// A class's windows: how they are opened for an entry, the unit's DeviceAddress an AddressItem
// sets (nullptr: the class has none) and how they are shown.
struct WindowClass {
    const char* name;
    DeviceWindow* (*open)(MainFrame& frame, const Entry& entry, const WindowClass& windowClass);
    std::uint8_t* unitAddress = nullptr;
    Shown shown = Shown::AsTheyAre;
};

[[noreturn]] void mismatch(const Entry& entry, const char* alternative) {
    throw std::logic_error(std::string(entry.item) + ": a " + alternative + " does not fit " +
                           entry.windowClass);
}

template <class Form> Form* create(MainFrame& frame) {
    return new Form(&frame);
}
// The display driver window uses the open and save dialogs of Kelmora's frame window.
template <> TfrmSAA1064* create(MainFrame& frame) {
    auto* kelmora = qobject_cast<TfrmMain*>(&frame);
    if (!kelmora)
        throw std::logic_error("TfrmSAA1064 opens in Kelmora's frame window only");
    return new TfrmSAA1064(kelmora, kelmora->opnDialog, kelmora->SavMemory);
}

// The window's address list: its addressList() or its cmbAddress; nullptr when it has neither.
template <class Form> AddressSelector* addressList(Form& window) {
    if constexpr (requires {
                      { window.addressList() } -> std::convertible_to<AddressSelector*>;
                  })
        return window.addressList();
    else if constexpr (requires {
                           { window.cmbAddress } -> std::convertible_to<AddressSelector*>;
                       })
        return window.cmbAddress;
    else
        return nullptr;
}

void hideResetAndId(PortExpanderPanel& window) {
    window.grbDeviceID->hide();
    window.grbSoftwareReset->hide();
}

// What the launcher sets in a window, one function per variant alternative.

template <class Form>
void apply(Form&, const Entry&, const NoVariant&, Stage, const WindowClass&) {}

// The caption and the groups hidden before showing; the address list and its first item and
// the groups hidden after showing.
template <class Form>
void apply(Form& window, const Entry& entry, const PortWindow& chip, Stage stage,
           const WindowClass&) {
    if constexpr (std::is_base_of_v<PortExpanderPanel, Form>) {
        if (stage == Stage::BeforeShowing) {
            window.setCaption(QString::fromUtf8(chip.caption));
            if (chip.groups == Groups::HiddenBeforeShowing)
                hideResetAndId(window);
            return;
        }
        window.cmbAddress->setAddresses(chip.addresses);
        window.cmbAddress->select(0);
        if (chip.groups == Groups::HiddenAfterShowing)
            hideResetAndId(window);
    } else {
        mismatch(entry, "PortWindow");
    }
}

template <class Form>
void apply(Form& window, const Entry& entry, const FixedAddress& fixed, Stage stage,
           const WindowClass&) {
    if constexpr (requires { window.lblAddress->setText(QString()); }) {
        if (stage == Stage::AfterShowing)
            window.lblAddress->setText(QString::fromUtf8(fixed.text));
    } else {
        mismatch(entry, "FixedAddress");
    }
}

// After showing: the address list (when the entry gives one), its item (selected from code: no
// change handling) and the unit's DeviceAddress.
template <class Form>
void apply(Form& window, const Entry& entry, const AddressItem& choice, Stage stage,
           const WindowClass& windowClass) {
    if (stage != Stage::AfterShowing)
        return;
    if (AddressSelector* list = addressList(window)) {
        if (!choice.addresses.empty())
            list->setAddresses(choice.addresses);
        if (choice.index >= 0)
            list->select(choice.index);
    } else if (choice.index >= 0 || !choice.addresses.empty()) {
        mismatch(entry, "AddressItem");
    }
    if (windowClass.unitAddress)
        *windowClass.unitAddress = choice.address;
}

// The maximum length limits typing; the texts set here are never cut by it.
void setEdit(QLineEdit* edit, const char* text, int maxLength) {
    MemoryWindowView::setTypingLimit(edit, maxLength);
    if (text)
        edit->setText(QString::fromLatin1(text));
}

// The row's address list in place of the window's (selected from code: no change handling).
void changeAddressList(MemoryWindow& window, const AddressListChange& change) {
    QComboBox* combo = window.cmbAddress;
    const QString typed = combo->currentText();
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(QString::fromLatin1(change.items).split(' '));
    if (change.selectFirst) {
        combo->setCurrentIndex(0);
    } else {
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    }
}

// Before showing, what the row of the memory launcher table for the entry's size gives: the
// grid's rows, the caption, the size, a small EEPROM's page size, the fill and copy edits, the
// word address and the EEPROM's split option. The row's address list of the window's kind
// replaces the window's before or after showing.
template <class Form>
void apply(Form& window, const Entry& entry, const MemoryWindowSize& memory, Stage stage,
           const WindowClass&) {
    if constexpr (std::is_base_of_v<MemoryWindow, Form>) {
        const MemoryLauncher* row = findMemoryLauncher(memory.size);
        if (!row)
            mismatch(entry, "MemoryWindowSize of no memory launcher's size");
        if (stage == Stage::BeforeShowing) {
            window.setRowCount(row->size / 16 + 1);
            window.setCaption(QStringLiteral("%1 %2").arg(
                QString::fromLatin1(row->sizeCaption),
                memory.eeprom ? QStringLiteral("EEPROM") : QStringLiteral("RAM / FRAM")));
            window.lblDeviceSize->setText(QString::number(row->size));
            if constexpr (std::is_same_v<Form, TfrmSmallEE>)
                window.cmbPageSize->setCurrentIndex(row->pageSizeItem);
            setEdit(window.fillFrom, row->fillFrom, row->fillFromLength);
            setEdit(window.fillTo, row->fillTo, row->fillToLength);
            setEdit(window.edtCopyStart, row->copyFrom, row->copyFromLength);
            setEdit(window.edtCopyEnd, row->copyTo, row->copyToLength);
            setEdit(window.edtTargetStart, row->copyTarget, row->targetLength);
            if (row->wordAddress)
                window.lblWordAddress->setText(QString::fromLatin1(row->wordAddress));
            if (memory.eeprom && row->eepromSplit)
                window.chbSplit->setVisible(true);
        }
        const AddressListChange& list = memory.eeprom ? row->eepromList : row->ramList;
        if (list.when == (stage == Stage::BeforeShowing ? AddressListTime::BeforeShow
                                                        : AddressListTime::AfterShow))
            changeAddressList(window, list);
    } else {
        mismatch(entry, "MemoryWindowSize");
    }
}

// The caption and the OUTNE and OUTDRV controls before showing, the address edit after.
template <class Form>
void apply(Form& window, const Entry& entry, const DriverChip& chip, Stage stage,
           const WindowClass&) {
    if (stage == Stage::BeforeShowing) {
        if (chip.caption)
            window.setCaption(QString::fromUtf8(chip.caption));
        if (chip.outputControls) {
            if constexpr (requires { window.setOutputControlsShown(true); })
                window.setOutputControlsShown(*chip.outputControls);
            else
                mismatch(entry, "DriverChip with output controls");
        }
        return;
    }
    if (chip.addressText) {
        if constexpr (requires { window.setAddressText(QString()); })
            window.setAddressText(QString::fromUtf8(chip.addressText));
        else
            mismatch(entry, "DriverChip with an address");
    }
}

// After showing, the first group's item and every other group's (selected from code: no change
// handling; the groups read their lists at each frame).
template <class Form>
void apply(Form& window, const Entry& entry, const SwitchGroups& items, Stage stage,
           const WindowClass&) {
    if constexpr (requires { window.group(0)->addressList(); }) {
        if (stage != Stage::AfterShowing)
            return;
        window.group(0)->addressList()->select(items.first);
        for (int group = 1; group < Form::Groups; ++group)
            window.group(group)->addressList()->select(items.others);
    } else {
        mismatch(entry, "SwitchGroups");
    }
}

template <class Form>
void applyVariant(Form& window, const Entry& entry, Stage stage, const WindowClass& windowClass) {
    std::visit(
        [&](const auto& alternative) { apply(window, entry, alternative, stage, windowClass); },
        entry.variant);
}

// The window kept in `variable`: a new one when the entry opens one on every click or none is
// open, shown as its class and the entry say.
template <auto* variable>
DeviceWindow* openForm(MainFrame& frame, const Entry& entry, const WindowClass& windowClass) {
    using Form = std::remove_pointer_t<decltype(variable->data())>;
    const bool created = entry.creation == Creation::PerClick || !*variable;
    if (created)
        *variable = create<Form>(frame);
    Form& window = **variable;
    const bool maximised = windowClass.shown == Shown::Maximised ||
                           (windowClass.shown == Shown::MaximisedWhenNew && created);
    if (entry.showing == Showing::First)
        launchers::show(window, frame, maximised);
    applyVariant(window, entry, Stage::BeforeShowing, windowClass);
    if (entry.showing == Showing::BetweenSteps)
        launchers::show(window, frame, maximised);
    applyVariant(window, entry, Stage::AfterShowing, windowClass);
    return &window;
}

const WindowClass windowClasses[] = {
    // Expanders and non-volatile registers.
    {"TfrmPCA9536", openForm<&frmPCA9536>},
    {"TfrmPCA9670", openForm<&frmPCA9670>},
    {"TfrmPCA9671", openForm<&frmPCA9671>},
    {"TfrmPCA9554", openForm<&frmPCA9554>, &Pca9554::DeviceAddress},
    {"TfrmPCA9555", openForm<&frmPCA9555>, &Pca9555::DeviceAddress},
    {"TfrmPCA9556", openForm<&frmPCA9556>},
    {"TfrmPCAL9538A", openForm<&frmPCAL9538A>},
    {"TfrmPCAL9555A", openForm<&frmPCAL9555A>},
    {"TfrmPCAL6524", openForm<&frmPCAL6524>},
    {"TfrmPCA9502", openForm<&frmPCA9502>},
    {"TfrmPCA9574", openForm<&frmPCA9574>},
    {"TfrmPCA9575", openForm<&frmPCA9575>},
    {"TfrmPCA9698", openForm<&frmPCA9698>, &PCA9698::DeviceAddress},
    {"TfrmPCA8550", openForm<&frmPCA8550>},
    // LED controllers.
    {"TfrmPCA9530", openForm<&frmPCA9530>},
    {"TfrmPCA9531", openForm<&frmPCA9531>, &PCA9531::Unit.DeviceAddress},
    {"TfrmPCA9532", openForm<&frmPCA9532>},
    {"TfrmPCA9533", openForm<&frmPCA9533>},
    {"TfrmPCA9550", openForm<&frmPCA9550>},
    {"TfrmPCA9551", openForm<&frmPCA9551>},
    {"TfrmPCA9552", openForm<&frmPCA9552>},
    {"TfrmPCA9553", openForm<&frmPCA9553>},
    {"TfrmPCA9633", openForm<&frmPCA9633>, &PCA9633::DeviceAddress},
    {"TfrmPCA9634", openForm<&frmPCA9634>},
    {"TfrmPCA9635", openForm<&frmPCA9635>},
    {"TfrmPCA9626", openForm<&frmPCA9626>},
    {"TfrmPCA9685", openForm<&frmPCA9685>},
    {"TfrmPCA9955", openForm<&frmPCA9955>},
    {"TfrmPCA9955A", openForm<&frmPCA9955A>},
    {"TfrmPCA9956A", openForm<&frmPCA9956A>},
    {"TfrmSAA1064", openForm<&frmSAA1064>},
    // Sensors, the clock and the bus switches.
    {"TfrmPCA9541", openForm<&frmPCA9541>},
    {"TfrmPCA9543", openForm<&frmPCA9543>},
    {"TfrmPCA954x", openForm<&frmPCA954x>},
    {"TfrmPCF8563", openForm<&frmPCF8563>},
    {"TfrmLM75A", openForm<&frmLM75A>},
    {"TfrmNE1617", openForm<&frmNE1617>},
    {"TfrmPCT2022", openForm<&frmPCT2022>},
    {"TfrmPCT2075", openForm<&frmPCT2075>},
    {"TfrmSA56004", openForm<&frmSA56004>},
    {"TfrmSE97", openForm<&frmSE97>},
    {"TfrmSE98", openForm<&frmSE98>},
    // Memories and tools.
    {"TfrmSmallEE", openForm<&frmSmallEE>, nullptr, Shown::Maximised},
    {"TfrmEEPROM", openForm<&frmEEPROM>, nullptr, Shown::Maximised},
    {"TfrmSmallRAM", openForm<&frmSmallRAM>, nullptr, Shown::Maximised},
    {"TfrmLargeRAM", openForm<&frmLargeRAM>, nullptr, Shown::Maximised},
    {"TfrmMessage", openForm<&frmMessage>, nullptr, Shown::MaximisedWhenNew},
    {"TfrmLongI2C", openForm<&frmLongI2C>, nullptr, Shown::Maximised},
};

const WindowClass* findWindowClass(std::string_view name) {
    for (const WindowClass& windowClass : windowClasses)
        if (name == windowClass.name)
            return &windowClass;
    return nullptr;
}
} // namespace

bool knowsWindowClass(std::string_view name) {
    return findWindowClass(name) != nullptr;
}

DeviceWindow* launch(MainFrame& frame, const Entry& entry) {
    const WindowClass* windowClass = findWindowClass(entry.windowClass);
    if (!windowClass)
        throw std::logic_error(std::string(entry.item) + ": no window class " + entry.windowClass);
    return windowClass->open(frame, entry, *windowClass);
}

} // namespace kelmora::catalog
