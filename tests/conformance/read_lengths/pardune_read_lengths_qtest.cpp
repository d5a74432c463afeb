// Pardune: every adapter and SPI command it sends, from the caller that sends it, is read with the
// length the program reads, and the commands without a reply are not read at all. An adapter that
// answers the revision with two bytes, or with the revision byte alone, is attached with it.

#include "conformance/read_lengths/ReadLengths.h"

#include "shell/SPI_Config.h"
#include "spi/tools/memory/SpiMemRig.h"
#include "tools/Universal_III.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace pardune;
using readlengths::click;
using readlengths::NoRead;
using readlengths::Read;

namespace {

using Case = readlengths::Case<SpiMemRig>;

// Puts `model` into the adapter's socket.
void plugMemory(SpiMemRig& r, const char* model) {
    r.chip =
        &r.firmware().spi().add(std::make_unique<SpiMemory>(*findSpiMemoryType(model), r.clock));
}

// Puts `model` into the socket, opens the window of `launcher` and clicks `buttons` in order.
std::function<void(SpiMemRig&)> inWindow(const char* launcher, const char* model,
                                         std::vector<const char*> buttons) {
    return [launcher, model, buttons](SpiMemRig& r) {
        plugMemory(r, model);
        QWidget* window = r.open(launcher);
        for (const char* button : buttons)
            click(window, button);
    };
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"attach",
         [](SpiMemRig& r) { r.frame->ChooseActiveDevice(1); },
         {{0xF7, 5, "TfrmMain::DeviceAttachMessage, GetHardwareStatus"},
          {0xF0, 2, "TfrmMain::DeviceAttachMessage, GetHardwareStatus"},
          {0x66, 2, "TfrmMain::DeviceAttachMessage"}}},
        {"About box",
         [](SpiMemRig& r) { r.frame->AboutItem->trigger(); },
         {{0xF0, 2, "TAboutBox::FormShow"}}},
        {"SPI Configuration",
         [](SpiMemRig& r) {
             r.frame->mnuConfig->trigger();
             click(frmConfig, "btnOK");
         },
         {{0x66, 1, "TfrmConfig::FormShow"},
          {0x65, NoRead, "TfrmConfig::btnOKClick"},
          {0x64, NoRead, "TfrmConfig::btnOKClick"}}},
        {"supplies",
         [](SpiMemRig& r) {
             r.frame->ShowWarning = false;
             for (QAction* item : {r.frame->mnu3VPower, r.frame->mnu3VPower, r.frame->mnu5VPower,
                                   r.frame->mnu5VPower})
                 item->trigger();
         },
         {{0x71, NoRead, "TfrmMain::mnu3VPowerClick"},
          {0x70, NoRead, "TfrmMain::mnu3VPowerClick"},
          {0x75, NoRead, "TfrmMain::mnu5VPowerClick"},
          {0x74, NoRead, "TfrmMain::mnu5VPowerClick"}}},
        {"SPI_Write",
         [](SpiMemRig& r) { r.frame->SPI_Write(1, std::vector<std::uint8_t>{0x06}); },
         {{0x60, 1, "TfrmMain::SPI_Write"}}},
        {"SPI_WriteByteOC and SPI_WriteArrayOC",
         [](SpiMemRig& r) {
             std::vector<std::uint8_t> answer;
             r.frame->SPI_WriteByteOC(0x06, 0x02, 0x10, 0xAB, answer);
             r.frame->SPI_WriteArrayOC(0x06, 0x02, 0x40, 8, std::vector<std::uint8_t>(8, 0x5A),
                                       answer);
         },
         {{0x63, 2, "TfrmMain::SPI_WriteByteOC, SPI_WriteArrayOC"}}},
        {"SPI_ReadArray",
         [](SpiMemRig& r) {
             std::vector<std::uint8_t> answer;
             r.frame->SPI_ReadArray(0x03, 0x20, 16, answer);
         },
         {{0x61, 18, "TfrmMain::SPI_ReadArray"}}},
        {"SPI_ReadArrayDB",
         [](SpiMemRig& r) {
             std::vector<std::uint8_t> answer;
             r.frame->SPI_ReadArrayDB(0x03, 0x12, 0x00, 2, 256, answer);
         },
         {{0x62, 256, "TfrmMain::SPI_ReadArrayDB"}}},
        {"SPI_ReadArrayTB",
         [](SpiMemRig& r) {
             std::vector<std::uint8_t> answer;
             r.frame->SPI_ReadArrayTB(0x03, 0x012300, 3, 100, answer);
         },
         {{0x62, 100, "TfrmMain::SPI_ReadArrayTB"}}},
        {"expert trigger",
         [](SpiMemRig& r) {
             r.frame->mnuExpert->trigger();
             click<QToolButton>(frmMessage, "btnTriggerHigh");
             click<QToolButton>(frmMessage, "btnTriggerLow");
             click<QToolButton>(frmMessage, "btnRead");
         },
         {{0x87, NoRead, "TfrmMessage::btnTriggerClick"},
          {0x86, NoRead, "TfrmMessage::btnTriggerClick"},
          {0x83, 1, "TfrmMessage::btnReadClick"}}},
        {"expert message",
         [](SpiMemRig& r) {
             plugMemory(r, "25LC040A");
             r.frame->mnuExpert->trigger();
             frmMessage->setCurrentRow(1);
             frmMessage->CopyRow = {QStringLiteral("05,FF,FF"), {}, {}};
             frmMessage->btnPasteClick();
             click(frmMessage, "btnSendAll");
             frmMessage->ExpertModified = false;
         },
         {{0x61, 3, "TfrmMessage::ReceiveMessage"}}},
        {"TfrmSmallEE Read Byte",
         inWindow("mnu16Byte", "EE16", {"btnReadOne"}),
         {{0x61, 3, "TfrmSmallEE::btnReadOneClick"}}},
        {"TfrmSmallEE Read All and Verify",
         inWindow("mnu16Byte", "EE16", {"btnRead", "btnVerify"}),
         {{0x61, 18, "TfrmSmallEE::btnReadClick, Verify"}}},
        {"TfrmSmallEE Write Byte and Write All",
         inWindow("mnu16Byte", "EE16", {"btnWriteOne", "btnWrite"}),
         {{0x63, 2, "TfrmSmallEE::btnWriteOneClick, btnWriteClick"}}},
        {"TfrmSmallEE instruction set",
         inWindow("mnu16Byte", "EE16",
                  {"btnWriteWREN", "btnWriteWRDI", "btnWriteWRSR", "btnReadRDSR"}),
         {{0x60, 1, "InstructionSet: WREN, WRDI, WRSR"},
          {0x61, 2, "InstructionSet::btnReadRDSRClick"}}},
        {"TfrmEEPROM Read Byte",
         inWindow("mnu8K", "25LC080", {"btnReadOne"}),
         {{0x62, 1, "TfrmEEPROM::btnReadOneClick"}}},
        {"TfrmEEPROM Read All and Verify",
         inWindow("mnu8K", "25LC080", {"btnRead", "btnVerify"}),
         {{0x62, 256, "TfrmEEPROM::btnReadClick, Verify"}}},
        {"TfrmEEPROM Write Byte and Write All",
         inWindow("mnu8K", "25LC080", {"btnWriteOne", "btnWrite"}),
         {{0x63, 2, "TfrmEEPROM::btnWriteOneClick, btnWriteClick"}}},
        {"Tfrm3saEEPROM Read Byte",
         inWindow("mnu128k", "25LC1024", {"btnReadOne"}),
         {{0x62, 1, "Tfrm3saEEPROM::btnReadOneClick"}}},
        {"Tfrm3saEEPROM Read All",
         inWindow("mnu128k", "25LC1024", {"btnRead"}),
         {{0x62, 256, "Tfrm3saEEPROM::btnReadClick"}}},
        {"Tfrm3saEEPROM Write Byte and Bulk Erase",
         inWindow("mnu128k", "25LC1024", {"btnWriteOne", "btnWriteBE"}),
         {{0x63, 2, "Tfrm3saEEPROM::btnWriteOneClick"},
          {0x60, 1, "Tfrm3saEEPROM::btnWriteBEClick"}}},
        {"TfrmLargeFlash Write All and Verify",
         [](SpiMemRig& r) {
             plugMemory(r, "M25P16");
             QTemporaryDir folder;
             QWidget* flash =
                 r.openWithFile("mnu2M", writeImage(folder, "image.bin", pattern(300, 7)));
             click(flash, "btnWrite");
             click(flash, "btnVerify");
         },
         {{0x63, 2, "TfrmLargeFlash::btnWriteClick"}, {0x62, 256, "TfrmLargeFlash::Verify"}}},
    };
    return table;
}

} // namespace

class ParduneReadLengths : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearParduneSettings(); }

    void everyReadAsksTheLengthTheProgramReads_data() { readlengths::addRows(cases()); }
    void everyReadAsksTheLengthTheProgramReads() {
        QFETCH(int, row);
        SpiMemRig rig(nullptr); // an empty socket: the rows put their memories in
        readlengths::check(rig, cases()[std::size_t(row)]);
    }

    // The adapter answers the revision with two bytes, or with the revision byte alone: either
    // way the attach keeps its revision 0x51, which shows the clock from the configuration byte,
    // and the About box shows it.
    void revisionInTwoBytesOrOne_data() { readlengths::addValueAloneRows(); }
    void revisionInTwoBytesOrOne() {
        QFETCH(bool, valueAlone);
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        bench.firmware(id).setValueAlone(valueAlone);
        bench.firmware(id).overrideSpiConfiguration(0x1C);
        TfrmMain& frame = bench.start();
        QCOMPARE(frame.FirmwareRevision, std::uint8_t(0x51));
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clBlue", "6 MHz"));
        QCOMPARE(readlengths::aboutBoxFirmware(bench.dialogs, frame.AboutItem),
                 QStringLiteral("Firmware Revision: 5.1"));
    }
};

QTEST_MAIN(ParduneReadLengths)
#include "pardune_read_lengths_qtest.moc"
