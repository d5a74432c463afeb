#include "launchers/MemoryLaunchers.h"

#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "tools/Eeprom.h"
#include "tools/LargeFlash.h"
#include "tools/SmallEE.h"
#include "tools/sa3EEPROM.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <array>

namespace pardune {

namespace {

using W = SpiMemoryWindowClass;
constexpr LauncherEdit Form{};

constexpr std::array<SpiMemoryLauncher, 19> launchers{{
    {"mnu16Byte",
     "16 x 8 (128 bit)",
     "mnu16BClick",
     W::SmallEE,
     2,
     "16 Byte (128 bit) EEPROM",
     "16",
     0,
     0,
     {"0", 1},
     {"F", 1},
     {"0", 1},
     {"7", 1},
     {"8", 1},
     nullptr,
     false},
    {"mnu1K",
     "128 x 8 (1 kb)",
     "mnu1KClick",
     W::SmallEE,
     9,
     "128 Byte (1024 bit) EEPROM",
     "128",
     0,
     1,
     {"00", 2},
     {"7F", 2},
     {"00", 2},
     {"3F", 2},
     {"40", 2},
     nullptr,
     false},
    {"mnu2K",
     "256 x 8 (2 kb)",
     "mnu2KClick",
     W::SmallEE,
     17,
     "256 Byte (2048 bit) EEPROM",
     "256",
     0,
     0,
     {"00", 2},
     {"FF", 2},
     {"00", 2},
     {"7F", 2},
     {"80", 2},
     nullptr,
     false},
    {"mnu4K",
     "512 x 8 (4 kb)",
     "mnu4KClick",
     W::SmallEE,
     33,
     "512 Byte (4096 bit) EEPROM",
     "512",
     0,
     1,
     {"000", 3},
     {"1FF", 3},
     {"000", 3},
     {"0FF", 3},
     {"100", 3},
     nullptr,
     true},
    {"mnu8K",
     "1k x 8 (8 kb)",
     "mnu8KClick",
     W::EEPROM,
     65,
     "1024 Byte (8192 bit) EEPROM",
     "1024",
     0,
     1,
     {"000", 3},
     {"3FF", 3},
     {"000", 3},
     {"1FF", 3},
     {"200", 3},
     nullptr,
     false},
    {"mnu16K",
     "2k x 8 (16 kb)",
     "mnu16KClick",
     W::EEPROM,
     129,
     "2048 Byte (16384 bit) EEPROM",
     "2048",
     0,
     2,
     {"000", 3},
     {"7FF", 3},
     {"000", 3},
     {"3FF", 3},
     {"400", 3},
     nullptr,
     false},
    {"mnu4Kx8",
     "4k x 8 (32 kb)",
     "mnu4Kx8Click",
     W::EEPROM,
     257,
     "4096 Byte (32768 bit) EEPROM",
     "4096",
     0,
     -1,
     {nullptr, 3},
     {"FFF", 3},
     {"000", 3},
     {"7FF", 4},
     {"800", 3},
     nullptr,
     false},
    {"mnu8Kx8",
     "8k x 8 (64 kb)",
     "mnu8Kx8Click",
     W::EEPROM,
     513,
     "8192 Byte (64K bit) EEPROM",
     "8192",
     0,
     -1,
     {nullptr, 4},
     {"1FFF", 4},
     {"0000", 4},
     {"FFF", 4},
     {"1000", 4},
     "0000",
     false},
    {"mnu16Kx8",
     "16k x 8 (128 kb)",
     "mnu16Kx8Click",
     W::EEPROM,
     1025,
     "16384 Byte (128K bit) EEPROM",
     "16384",
     0,
     -1,
     {nullptr, 4},
     {"3FFF", 4},
     {"0000", 4},
     {"1FFF", 4},
     {"2000", 4},
     nullptr,
     false},
    {"mnu32Kx8",
     "32k x 8 (256 kb)",
     "mnu32Kx8Click",
     W::EEPROM,
     2049,
     "32768 Byte (256K bit) EEPROM",
     "32768",
     0,
     -1,
     {nullptr, 4},
     {"7FFF", 4},
     {"0000", 4},
     {"3FFF", 4},
     {"4000", 4},
     nullptr,
     false},
    {"mnu64Kx8",
     "64k x 8 (512 kb)",
     "mnu64Kx8Click",
     W::EEPROM,
     4097,
     "65536 Byte (512K bit) EEPROM",
     "65536",
     0,
     -1,
     {nullptr, 4},
     {"FFFF", 4},
     {"0000", 4},
     {"7FFF", 4},
     {"8000", 4},
     nullptr,
     true},
    {"mnu128k",
     "128k x 8 (1 Mb)",
     "mnu128kClick",
     W::ThreeByte,
     8193,
     "128k Byte (1M bit)",
     "131072",
     0,
     -1,
     {nullptr, 5},
     {"1FFFF", 5},
     Form,
     Form,
     Form,
     nullptr,
     false},
    {"mnu256k",
     "256k x 8 (2 Mb)",
     "mnu256kClick",
     W::ThreeByte,
     16385,
     "256k Byte (2M bit)",
     "262144",
     0,
     -1,
     {nullptr, 5},
     {"3FFFF", 5},
     Form,
     Form,
     Form,
     nullptr,
     false},
    {"mnu512k",
     "512k x 8 (4 Mb)",
     "mnu512kClick",
     W::ThreeByte,
     32769,
     "512k Byte (4M bit)",
     "524288",
     0,
     -1,
     {nullptr, 5},
     {"7FFFF", 5},
     Form,
     Form,
     Form,
     nullptr,
     false},
    {"mnu1M",
     "1M x 8 (8 Mb)",
     "mnu1MClick",
     W::ThreeByte,
     65537,
     "1M Byte (8M bit)",
     "1048576",
     0,
     -1,
     {nullptr, 5},
     {"FFFFF", 5},
     Form,
     Form,
     Form,
     nullptr,
     true},
    {"mnu2M", "2M x 8 (16 Mb)", "mnuMClick", W::LargeFlash, 0, nullptr, "2097152", 2, -1, Form,
     Form, Form, Form, Form, nullptr, false},
    {"mnu4M", "4M x 8 (32 Mb)", "mnuMClick", W::LargeFlash, 0, nullptr, "4194304", 4, -1, Form,
     Form, Form, Form, Form, nullptr, false},
    {"N8Mx864Mb1", "8M x 8 (64 Mb)", "mnuMClick", W::LargeFlash, 0, nullptr, "8388608", 8, -1, Form,
     Form, Form, Form, Form, nullptr, false},
    {"N16Mx8128Mb1", "16M x 8 (128 Mb)", "mnuMClick", W::LargeFlash, 0, nullptr, "16777216", 16, -1,
     Form, Form, Form, Form, Form, nullptr, false},
}};

void setEdit(QLineEdit* edit, const LauncherEdit& value) {
    if (value.text)
        edit->setText(QString::fromLatin1(value.text));
    if (value.length)
        MemoryWindowView::setTypingLimit(edit, value.length);
}

SpiMemoryWindow* createGridWindow(MainFrame& frame, W window) {
    switch (window) {
    case W::SmallEE:
        frmSmallEE = new TfrmSmallEE(&frame);
        return frmSmallEE;
    case W::EEPROM:
        frmEEPROM = new TfrmEEPROM(&frame);
        return frmEEPROM;
    default:
        frm3saEEPROM = new Tfrm3saEEPROM(&frame);
        return frm3saEEPROM;
    }
}

// mnuMClick: the flash window, shown first; the size label follows from the item's Tag.
QWidget* launchFlash(MainFrame& frame, int tag) {
    auto* window = new TfrmLargeFlash(&frame);
    frmLargeFlash = window;
    window->showMaximizedInFrame();
    for (const SpiMemoryLauncher& row : launchers)
        if (row.window == W::LargeFlash && row.tag == tag)
            window->lblDeviceSize->setText(QString::fromLatin1(row.deviceSize));
    return window;
}

} // namespace

std::span<const SpiMemoryLauncher> spiMemoryLaunchers() {
    return launchers;
}

QWidget* launchSpiMemoryWindow(MainFrame& frame, const SpiMemoryLauncher& row) {
    if (row.window == W::LargeFlash)
        return launchFlash(frame, row.tag);
    SpiMemoryWindow* window = createGridWindow(frame, row.window);
    window->setRowCount(row.rows);
    window->setCaption(QString::fromLatin1(row.windowCaption));
    window->lblDeviceSize->setText(QString::fromLatin1(row.deviceSize));
    if (row.pageItem >= 0)
        window->cmbPageSize->setCurrentIndex(row.pageItem);
    setEdit(window->fillFrom, row.fillFrom);
    setEdit(window->fillTo, row.fillTo);
    setEdit(window->edtCopyStart, row.copyStart);
    setEdit(window->edtCopyEnd, row.copyEnd);
    setEdit(window->edtTargetStart, row.copyTarget);
    if (row.wordAddress)
        window->lblWordAddress->setText(QString::fromLatin1(row.wordAddress));
    window->showMaximizedInFrame();
    return window;
}

// "EEPROM / Flash": the memory sizes, each opening its window.
void installMemoryLaunchers(TfrmMain& frame) {
    for (const SpiMemoryLauncher& row : launchers) {
        QAction* action = frame.PCA8581C->addAction(QString::fromLatin1(row.caption));
        action->setObjectName(QString::fromLatin1(row.name));
        action->setProperty("handler", QString::fromLatin1(row.handler));
        if (row.tag)
            action->setProperty("Tag", row.tag);
        QObject::connect(action, &QAction::triggered, &frame,
                         [&frame, &row] { launchSpiMemoryWindow(frame, row); });
        if (row.separatorAfter)
            frame.PCA8581C->addSeparator();
    }
}

} // namespace pardune
