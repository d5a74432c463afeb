// The device windows' pictures, one per picture name of the chip catalogs: the first entry of
// that name opens the window on its adapter of the default bench, points it at its chip and reads
// it; entries of the same window that read other groups of it (their own address control) on that
// adapter read theirs too.

#include "tools/screenshot/Shots.h"

#include "formats/Saa1064Record.h"
#include "launchers/Catalog.h"
#include "panels/led/Saa1064.h"
#include "shell/Main.h"
#include "tools/Bits.h"
#include "tools/Definition.h"
#include "tools/Longi2c.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"
#include "tools/Slider.h"
#include "tools/Spinner.h"
#include "tools/Universal_III.h"
#include "tools/editcell.h"
#include "tools/screenshot/ShotCommon.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace kelmora;

namespace {
using catalog::Entry;

// Selects the entry's adapter, then fires the frame's QAction whose object name is the entry's
// item. processEvents lets that action create and activate its window before activeDeviceWindow is
// asked for it. The window is maximised so it fills the picture, and null comes back when no
// device window is active.
DeviceWindow* openEntry(TfrmMain& frame, const Entry& entry) {
    catalog::chooseAdapter(frame, entry.chip.adapter);
    frame.findChild<QAction*>(QString::fromUtf8(entry.item))->trigger();
    QCoreApplication::processEvents();
    DeviceWindow* window = frame.activeDeviceWindow();
    if (window && window->subWindow())
        window->subWindow()->showMaximized();
    return window;
}

// Opens the window of the first entry, then reads the first entry itself and every entry that
// shares its picture name and adapter and has an addressControl that is present and true. Reads
// happen in the order everyEntry lists them, and picture names are compared by content through
// QByteArray, not as pointers.
QWidget* pictureOf(TfrmMain& frame, const Entry& first) {
    DeviceWindow* window = openEntry(frame, first);
    if (!window)
        return nullptr;
    for (const Entry* entry : catalog::everyEntry()) {
        const bool group = entry->addressControl && *entry->addressControl &&
                           QByteArray(entry->picture.name) == first.picture.name &&
                           entry->chip.adapter == first.chip.adapter;
        if (entry == &first || group) {
            catalog::pointAt(*window, *entry);
            catalog::readChip(*window, *entry);
        }
    }
    return nullptr; // the frame, with the window maximised in it
}

// The expert window with a page of messages to its chip, sent with Send All.
constexpr const char* expertPage =
    "Expert Mode Data File\r\n"
    "60,Write,Yes,0,00,4B,65,6C,6D,6F,72,61,Comments: a name at 00\r\n"
    "60,Write,No,0,00,Comments: pointer to 00, no STOP\r\n"
    "61,Read,Yes,0,FF,FF,FF,FF,FF,FF,FF,Comments: read it back\r\n"
    "60,Write,Yes,1,10,01,02,04,08,10,20,40,80\r\n"
    "60,Write,Yes,0,10\r\n"
    "61,Read,Yes,0,FF,FF,FF,FF,FF,FF,FF,FF,Comments: walking one\r\n"
    "Sequence:01,02,03,04,05,06\r\n";

// Opens the entry, then sends the page through the window held in frmMessage as if it had been
// loaded from demonstration.txt, passing scriptedAnswers() along.
TfrmMessage* expertWithPage(TfrmMain& frame, const Entry& entry) {
    openEntry(frame, entry);
    return sendExpertPage(frmMessage.data(), expertPage, QStringLiteral("demonstration.txt"),
                          scriptedAnswers());
}

// The user-definable device with a small device of 40 registers: named registers, values
// written to its chip and read back, register 0x12 selected.
TfrmLongI2C* userDeviceWithData(TfrmMain& frame, const Entry& entry) {
    // The window opened for the entry is reached through the global frmLongI2C; if that global is
    // not set, there is nothing to fill.
    openEntry(frame, entry);
    if (!frmLongI2C)
        return nullptr;
    TfrmLongI2C& device = *frmLongI2C;
    // Fills a new definition of 40 registers. Each value cell gets (reg * 37 + 5) & 0xFF as two
    // uppercase hex digits, so register 1 shows 2A and register 7 shows 08 (264 & 0xFF); only the
    // first eight registers get a description.
    TfrmDefine& define = TfrmDefine::defineNew(device);
    define.edtName->setText(QStringLiteral("Demo Register Chip"));
    define.edtSpin->setText(QStringLiteral("40"));
    const char* const names[] = {"Control",   "Status",     "Mode",          "Interrupt Mask",
                                 "Prescaler", "Duty Cycle", "Output Select", "Configuration"};
    for (int reg = 0; reg < 40; ++reg) {
        define.stgDefinition->item(reg, TfrmDefine::ColValue)
            ->setText(
                QStringLiteral("%1").arg((reg * 37 + 5) & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
        if (reg < 8)
            define.stgDefinition->item(reg, TfrmDefine::ColDescription)
                ->setText(QString::fromLatin1(names[reg]));
    }
    // processEvents after the dialog's button lets its effect reach the device window before the
    // window is pointed at the chip, written and read back.
    define.btnReadCAT->click();
    QCoreApplication::processEvents();
    catalog::pointAt(device, entry);
    device.btnWrite->click();
    device.btnRead->click();
    // Register 0x03 is the one the -edit shot opens; DeviceModified is cleared last, after the
    // write and the read.
    device.selectRegister(0x03);
    device.DeviceModified = false;
    return &device;
}
} // namespace

// Collects each picture name once, in the order of its first catalog entry; an empty name is kept
// here and later skipped by catalogShots.
QStringList catalogPictures() {
    QStringList names;
    for (const Entry* entry : catalog::everyEntry())
        if (!names.contains(QString::fromUtf8(entry->picture.name)))
            names << QString::fromUtf8(entry->picture.name);
    return names;
}

// Builds, for each picture name, one or more shots that pair a name with a function run later on
// the frame. pictureSample picks the entry that stands for the name, and that entry's windowClass
// decides which set of shots it gets. A function that returns null has the whole frame taken.
std::vector<Shot> catalogShots() {
    std::vector<Shot> list;
    for (const QString& name : catalogPictures()) {
        const Entry* entry = pictureSample(catalog::everyEntry(), name.toStdString());
        if (name.isEmpty() || !entry)
            continue;
        if (QByteArray(entry->windowClass) == "TfrmMessage") {
            // The expert window and its two editors.
            addExpertShots(
                list, name, [entry](TfrmMain& f) { return expertWithPage(f, *entry); }, 1,
                frmEditor, frmSequenceEditor);
            continue;
        }
        if (QByteArray(entry->windowClass) == "TfrmLongI2C") {
            // The user-definable device, its dialogs and one tool window of each kind.
            list.push_back({name, [entry](TfrmMain& f) -> QWidget* {
                                userDeviceWithData(f, *entry);
                                return nullptr;
                            }});
            list.push_back({name + QStringLiteral("-define"), [entry](TfrmMain& f) -> QWidget* {
                                TfrmLongI2C* device = userDeviceWithData(f, *entry);
                                if (!device)
                                    return nullptr;
                                // editCurrent opens the definition of the device just built, and
                                // scrolling to the top shows its first rows with their names.
                                TfrmDefine& define = TfrmDefine::editCurrent(*device);
                                define.stgDefinition->scrollToTop();
                                return &define;
                            }});
            list.push_back({name + QStringLiteral("-edit"), [entry](TfrmMain& f) -> QWidget* {
                                TfrmLongI2C* device = userDeviceWithData(f, *entry);
                                // Opens the cell editor on register 0x03, the register that
                                // userDeviceWithData selects.
                                return device ? &TfrmEditCell::open(*device, 0x03) : nullptr;
                            }});
            // The tool window is taken from its global after the button is clicked, and it is
            // returned whether or not the device could be built.
            list.push_back({name + QStringLiteral("-slider"), [entry](TfrmMain& f) -> QWidget* {
                                TfrmLongI2C* device = userDeviceWithData(f, *entry);
                                if (device)
                                    device->btnSlider->click();
                                return frmSlider;
                            }});
            list.push_back({name + QStringLiteral("-bits"), [entry](TfrmMain& f) -> QWidget* {
                                TfrmLongI2C* device = userDeviceWithData(f, *entry);
                                if (device)
                                    device->btnBits->click();
                                return frmBits;
                            }});
            list.push_back({name + QStringLiteral("-spin"), [entry](TfrmMain& f) -> QWidget* {
                                TfrmLongI2C* device = userDeviceWithData(f, *entry);
                                if (device)
                                    device->btnSpin->click();
                                return frmSpin;
                            }});
            continue;
        }
        if (QByteArray(entry->windowClass) == "TfrmSAA1064") {
            // The display driver showing "1234" in dynamic mode, opened from a data file.
            list.push_back({name, [entry](TfrmMain& f) -> QWidget* {
                                // The window is read first. The record is then written to a file
                                // in a temporary folder, its path is queued in
                                // scriptedAnswers().files, and mnuOpenExecute runs; the folder is
                                // deleted when the function returns, after the open. If frmSAA1064
                                // is unset or the write fails, the shot shows the window as it was
                                // read.
                                pictureOf(f, *entry);
                                Saa1064File::TSAA1064FileRecord record;
                                // The record is addressed to the entry's own chip address.
                                record.Address = entry->chip.address;
                                record.Control = 0x47;
                                record.Digits = {0x06, 0x5B, 0x4F, 0x66};
                                QTemporaryDir folder;
                                const QString path = folder.filePath(QStringLiteral("1234.mem"));
                                QFile file(path);
                                if (frmSAA1064 && file.open(QIODevice::WriteOnly) &&
                                    file.write(Saa1064File::toBytes(record)) > 0) {
                                    file.close();
                                    scriptedAnswers().files.push_back({path});
                                    frmSAA1064->mnuOpenExecute();
                                }
                                return nullptr;
                            }});
            continue;
        }
        list.push_back({name, [entry](TfrmMain& f) { return pictureOf(f, *entry); }});
        if (name == QLatin1String("pca9955a")) {
            // The gradation controls have a page of their own.
            list.push_back({name + QStringLiteral("-gradation"), [entry](TfrmMain& f) {
                                // The page switch happens after the read, and it is skipped when
                                // the window or its pagRegisters tab widget is not found.
                                pictureOf(f, *entry);
                                if (DeviceWindow* window = f.activeDeviceWindow())
                                    if (auto* pages = window->findChild<QTabWidget*>(
                                            QStringLiteral("pagRegisters")))
                                        pages->setCurrentWidget(window->findChild<QWidget*>(
                                            QStringLiteral("tabGradControl")));
                                // The lambda has no declared return type, so the null is cast to
                                // QWidget* to give the same return type as the other shots.
                                return static_cast<QWidget*>(nullptr);
                            }});
        }
        if (QByteArray(entry->windowClass) == "TfrmPCA9698")
            // The same window read, on the page of bank 2.
            list.push_back(
                {name + QStringLiteral("-bank"), [entry](TfrmMain& f) -> QWidget* {
                     // This is the same read as the main shot; afterwards the AdvTabSet tab bar is
                     // moved to index 3, and nothing changes if the bar is not found.
                     pictureOf(f, *entry);
                     if (DeviceWindow* window = f.activeDeviceWindow())
                         if (auto* tabs = window->findChild<QTabBar*>(QStringLiteral("AdvTabSet")))
                             tabs->setCurrentIndex(3);
                     return nullptr;
                 }});
    }
    return list;
}
