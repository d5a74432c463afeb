// The user-definable device window against the simulated adapter: exact frames, the address
// field, registers beyond MaxRegister, byte mode against chips that refuse, files and recent
// files through the window, unsaved changes, printing, and the define, edit-register and tool
// windows.

#include "emulator/RegisterChip.h"
#include "support/FullDisk.h"
#include "support/KelmoraLaunch.h"
#include "support/SimFrame.h"
#include "tools/Bits.h"
#include "tools/Definition.h"
#include "tools/Longi2c.h"
#include "tools/Slider.h"
#include "tools/Spinner.h"
#include "tools/editcell.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <map>

using namespace kelmora;

namespace {

// Wraps panelHtml so an expected status-panel entry can be compared as a QString; the colour name
// passes through unchanged, as red() below uses it.
QString html(const char* colour, const char* text) {
    return QString::fromStdString(panelHtml(colour, text));
}

// 256 registers with one whose pointer byte the chip refuses (not acknowledged, status 2).
class RefusingChip : public I2cDevice {
public:
    // refused is compared with the first byte written after a write start, which is the register
    // pointer; only a pointer equal to it is refused.
    explicit RefusingChip(int refused) : refused_(refused) {}
    // A write start arms expectPointer_ so the next byte is taken as the pointer; a read start
    // disarms it, so a read continues from the pointer the last write set.
    bool start(std::uint8_t, bool read) override {
        expectPointer_ = !read;
        return true;
    }
    // The first byte after a write start either sets the pointer or, when it equals refused_,
    // returns false and leaves the pointer where it was. Every later byte is stored at the
    // pointer, which then moves on.
    bool write(std::uint8_t byte) override {
        if (expectPointer_) {
            expectPointer_ = false;
            if (byte == refused_)
                return false;
            pointer_ = byte;
            return true;
        }
        // pointer_ is a uint8_t, so it wraps from 255 to 0 and stays inside the 256 entries of
        // regs.
        regs[pointer_++] = byte;
        return true;
    }
    // Reads also advance the pointer, so a multi-byte read returns consecutive registers and wraps
    // after 0xFF.
    std::uint8_t read() override { return regs[pointer_++]; }
    void stop() override {}
    // Public so a test can preset values before a read and check what a write stored.
    std::array<std::uint8_t, 256> regs{};

private:
    int refused_;
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
};

// Each test builds one Rig: a SimFrame with a 256-register chip on its bus and a newly launched
// device window. Tests drive the window through w() and read the traffic back through frames() and
// hex().
struct Rig : SimFrame {
    // add takes the 7-bit bus address, and the window shows it shifted one place left. So 0x50
    // appears as A0, and 0x58 in the refusing-chip case appears as B0.
    RegisterChip& chip = add<RegisterChip>(0x50, "registers256"); // A0
    // A QPointer becomes null when the window is deleted, which is how tests see that a close has
    // taken effect.
    QPointer<TfrmLongI2C> window;

    // Passing false keeps the stored recent-file list, so a second Rig can read back what an
    // earlier one wrote when it was destroyed.
    explicit Rig(bool clearRecentFiles = true) {
        // Clearing the settings store keeps recent files from earlier tests out of this window's
        // list.
        if (clearRecentFiles)
            QSettings("Wrenfield", "Kelmora").clear();
        // In Qt, isVisible() is false while any ancestor is hidden. The frame is therefore shown
        // before the menu items and tool windows are checked for visibility.
        frame->show();
        window = launchUserDefinableDevice(*frame);
        // Drains whatever was logged during setup, so a test's first frames() or hex() sees only
        // what the test itself did.
        frames();
    }
    ~Rig() {
        // Tool windows are closed first, while window still points at the device they write to.
        for (QWidget* tool : window ? window->toolWindows() : QList<QWidget*>())
            tool->close();
        // Clearing DeviceModified sends teardown down the unmodified path, which the
        // unsavedChanges cases show asks no save question.
        if (window)
            window->DeviceModified = false;
        // If a test already closed the window, data() is null and the delete does nothing.
        delete window.data();
        // Runs the deferred deletes that the teardown posted, so nothing from this Rig survives
        // into the next one.
        flush();
    }
    // processEvents runs queued work such as dialog closes. sendPostedEvents with DeferredDelete
    // then destroys objects passed to deleteLater, which processEvents alone does not do. After
    // this call, QPointers to closed windows read null.
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Dereferences without a check, so it must not be called after the window has gone.
    TfrmLongI2C& w() { return *window; }
    void select(int reg) { w().selectRegister(reg); }
    // hexFrames formats the drained frames, so each call to hex() also empties the log.
    QStringList hex() { return hexFrames(frames()); }
    QString red(const char* text) const { return html("clRed", text); }
    // btnReadCAT acts as the dialog's OK and applies the name and register count to the window.
    // flush then deletes the dialog so frmDefine is null again.
    void define(int registers, const QString& name = "Probe") {
        TfrmDefine& dialog = TfrmDefine::defineNew(w());
        dialog.edtName->setText(name);
        dialog.edtSpin->setText(QString::number(registers));
        dialog.btnReadCAT->click();
        flush();
    }
    // Actions are found by object name among the window's children, so names such as mnuLoad must
    // stay exactly as spelled for these tests to reach them.
    QAction* action(const char* name) { return w().findChild<QAction*>(name); }
};

// An unreadable file yields the marker text instead of an empty array. A check then fails on
// visible content rather than on a silent empty match.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A QVERIFY in a void helper returns only from the helper. The calling test carries on and then
// fails on the file's contents.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The status-bar text that any successful operation leaves; it is built once for every comparison.
const QString Success = statusText(Status::Success);

// The text lines of a PDF file as Qt's PDF writer makes it: each drawn line is one text object
// (BT ... ET) of glyphs "<gid> Tj" of an embedded font whose ToUnicode map gives the characters.
QStringList pdfLines(const QByteArray& pdf) {
    // The first pass collects every stream body, inflated where its dictionary names FlateDecode.
    // The second pass reads the ToUnicode ranges, and the third turns each text object into one
    // line.
    QList<QByteArray> streams;
    // The search for "stream\n" also matches the tail of "endstream\n"; those hits are skipped by
    // the check for "end" just before the match.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        // Skips the seven characters of "stream\n" to reach the body.
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        // The dictionary is taken as the text from the last "<<" before the keyword up to the
        // keyword; only its filter name is looked at.
        const QByteArray dictionary =
            pdf.mid(pdf.lastIndexOf("<<", at), at - pdf.lastIndexOf("<<", at));
        QByteArray body = pdf.mid(begin, end - begin);
        if (dictionary.contains("FlateDecode")) {
            // qUncompress expects a four-byte big-endian length in front of zlib data. The bytes
            // 00 40 00 00 give 4194304.
            QByteArray sized(4, '\0');
            sized[1] = 0x40; // room for 4 MB
            body = qUncompress(sized + body);
        }
        streams << body;
    }
    // Maps glyph ids to characters. It is filled from every stream, because the ToUnicode map and
    // the page content live in different streams.
    std::map<int, QChar> unicode;
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> \\[([^\\]]*)\\]"));
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    for (const QByteArray& stream : streams) {
        auto ranges = range.globalMatch(QString::fromLatin1(stream));
        while (ranges.hasNext()) {
            const auto match = ranges.next();
            // gid starts at the range's first id and is incremented for each code in the bracket.
            // For example, "<0003> <0005> [<0041> <0042> <0043>]" maps 3, 4 and 5 to A, B and C.
            int gid = match.captured(1).toInt(nullptr, 16);
            auto codes = code.globalMatch(match.captured(3));
            while (codes.hasNext()) {
                const int u = codes.next().captured(1).toInt(nullptr, 16);
                // A code of 0x09 is stored as a space, so the padding in the printed columns
                // compares as ordinary spaces.
                unicode[gid++] = u == 0x09 ? QLatin1Char(' ') : QChar(u); // the blank's glyph
            }
        }
    }
    QStringList lines;
    static const QRegularExpression glyph(QStringLiteral("<([0-9A-Fa-f]{4})> Tj"));
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        // Text objects are read in stream order, which is page order, so multi-page output keeps
        // its lines in sequence.
        for (qsizetype bt = text.indexOf(QLatin1String("BT\n")); bt >= 0;
             bt = text.indexOf(QLatin1String("BT\n"), bt + 1)) {
            // The object's text runs up to the next "ET\n"; only "<gid> Tj" shows inside it are
            // collected.
            const qsizetype et = text.indexOf(QLatin1String("ET\n"), bt);
            QString line;
            auto glyphs = glyph.globalMatch(text.mid(bt, et - bt));
            while (glyphs.hasNext())
                line += unicode[glyphs.next().captured(1).toInt(nullptr, 16)];
            lines << line;
        }
    }
    return lines;
}

} // namespace

class DeviceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void framesOfEveryOperation();
    void addressField();
    void registersBeyondMaxRegister();
    void byteModeAgainstRefusingChips();
    void byteModeReadGoesOnAfterLostReplies();
    void savedAddressIsTheOneShown();
    void registerValuesAreTwoHexDigits();
    void openSaveAndSaveAs();
    void refusedAndUnwritableFilesChangeNothing();
    void recentFiles();
    void unsavedChanges_data();
    void unsavedChanges();
    void printing();
    void defineDialog();
    void editRegisterDialog();
    void toolWindows();
    void resetGridAndLauncher();
    void gridEditingAndMenuItems();
};

// Each case runs on a fresh Rig and is checked three ways: the exact outgoing frames, the length
// of the last reply, and the success status.
void DeviceWindowTest::framesOfEveryOperation() {
    struct Case {
        const char* name;
        std::function<void(Rig&)> act;
        QStringList frames;
        int replyBytes; // the last reply's length
    };
    // The expected Write All frame is a header followed by all 256 values. The count bytes 01 01
    // are 257, the pointer 00 plus 256 values, just as 00 02 counts the pointer and value of a
    // single write.
    QStringList blockWrite;
    {
        QString frame = "05 00 01 01 A0 00";
        // The cells hold i at register i, so the values run from 00 to FF.
        for (int i = 0; i < 256; ++i)
            frame += QStringLiteral(" %1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        blockWrite << frame;
    }
    const Case cases[] = {
        {"write one",
         [](Rig& r) {
             r.select(5);
             r.w().setCellOf(5, "3C");
             r.w().btnWriteOne->click();
         },
         {"01 00 00 02 A0 05 3C"},
         1},
        {"read one",
         [](Rig& r) {
             // The value is preset in the chip, so the cell can only show 5A if the read brought
             // it back.
             r.chip.setReg(7, 0x5A);
             r.select(7);
             r.w().btnReadOne->click();
             QCOMPARE(r.w().cellOf(7), QString("5A"));
         },
         {"01 40 00 01 00 01 A0 A1 07"},
         2},
        {"read all, 256 registers",
         [](Rig& r) {
             // Register i holds 255 - i, so a read that came back shifted by one register would
             // show in the cells.
             for (int i = 0; i < 256; ++i)
                 r.chip.setReg(std::uint8_t(i), std::uint8_t(255 - i));
             // This is one request for 01 00, which is 256 registers from pointer 00. The reply is
             // 257 bytes, one more than the registers read.
             r.w().btnRead->click();
             for (int i = 0; i < 256; ++i)
                 QCOMPARE(r.w().cellOf(i), hexByte(255 - i));
         },
         {"01 40 00 01 01 00 A0 A1 00 00"},
         257},
        {"read all, 21 registers",
         [](Rig& r) {
             // MaxRegister 20 means 21 registers, 0 to 20. The request therefore counts 00 15 and
             // the reply is 22 bytes.
             r.w().setMaxRegister(20);
             r.chip.setReg(20, 0x77);
             r.w().btnRead->click();
             QCOMPARE(r.w().cellOf(20), QString("77"));
         },
         {"01 40 00 01 00 15 A0 A1 00 00"},
         22},
        {"write all, 256 registers in 5 packets",
         [](Rig& r) {
             // Cell i holds i, which matches the value bytes built into blockWrite above.
             for (int i = 0; i < 256; ++i)
                 r.w().setCellOf(i, hexByte(i));
             r.w().btnWrite->click();
             QCOMPARE(r.chip.reg(200), 200);
         },
         blockWrite, 1},
        {"byte mode read",
         [](Rig& r) {
             // With byte mode on and MaxRegister 2, one single-register read goes out for each of
             // registers 0, 1 and 2, each frame ending with its pointer.
             r.w().setMaxRegister(2);
             r.w().chbOneAtATime->setChecked(true);
             r.chip.setReg(1, 0x11);
             r.w().btnRead->click();
             QCOMPARE(r.w().cellOf(1), QString("11"));
         },
         {"01 40 00 01 00 01 A0 A1 00", "01 40 00 01 00 01 A0 A1 01", "01 40 00 01 00 01 A0 A1 02"},
         2},
        {"byte mode write",
         [](Rig& r) {
             // Byte-mode write sends one two-byte write per register, pointer then value, for
             // registers 0 and 1.
             r.w().setMaxRegister(1);
             r.w().chbOneAtATime->setChecked(true);
             r.w().setCellOf(0, "0A");
             r.w().setCellOf(1, "0B");
             r.w().btnWrite->click();
         },
         {"01 00 00 02 A0 00 0A", "01 00 00 02 A0 01 0B"},
         1},
        {"tool window write",
         [](Rig& r) {
             // The spin window writes on each value change while Auto Write is on, so setValue
             // alone sends the frame and updates both chip and cell.
             r.select(3);
             r.w().btnSpin->click();
             frmSpin->spnRegister->setValue(0x42);
             QCOMPARE(r.chip.reg(3), 0x42);
             QCOMPARE(r.w().cellOf(3), QString("42"));
         },
         {"01 00 00 02 A0 03 42"},
         1},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The status panel is blanked first, so a leftover success from setup cannot satisfy the
        // last check.
        rig.frame->pnlStatusBar->setPanelText(0, {});
        c.act(rig);
        // Only incoming records count, and each one overwrites lastReply, so what is compared is
        // the length of the final reply.
        std::size_t lastReply = 0;
        for (const FrameRecord& record : rig.kit.frameLog().records())
            if (record.direction == TransferDirection::In)
                lastReply = record.bytes.size();
        QCOMPARE(int(lastReply), c.replyBytes);
        QCOMPARE(rig.hex(), c.frames);
        QCOMPARE(rig.status(), Success);
    }
}

void DeviceWindowTest::addressField() {
    Rig rig;
    // The field starts at A0, the chip's address as the window shows it.
    HexByteEdit& field = *rig.w().edtAddress;
    QCOMPARE(field.text(), QString("A0"));
    // A1 is odd; the field rounds it down and keeps showing A0.
    field.setText("A1");
    QCOMPARE(field.text(), QString("A0"));
    // A single digit stays as typed until the field is left. At that point 5 becomes 04, padded to
    // two digits and made even, and DeviceAddress follows.
    field.setText("5");
    leave(&field);
    QCOMPARE(field.text(), QString("04"));
    QCOMPARE(rig.w().DeviceAddress, 0x04);
    // A lone digit that was never completed by leaving the field is refused. The write shows the
    // red status and sends no frame.
    field.setText("A");
    rig.w().btnWriteOne->click();
    QCOMPARE(rig.status(), rig.red("Invalid address"));
    QVERIFY(rig.hex().isEmpty());
    // An empty field is refused in the same way by Read All.
    field.setText("");
    rig.w().btnRead->click();
    QCOMPARE(rig.status(), rig.red("Invalid address"));
    QVERIFY(rig.hex().isEmpty());
}

void DeviceWindowTest::registersBeyondMaxRegister() {
    Rig rig;
    // With 21 registers, 0x00 to 0x14, RowCount() is 3 while the grid model exposes 2. Cells(5, 2)
    // is register 16 + 4 = 0x14, and the next cell lies past the device.
    rig.define(21);
    QCOMPARE(rig.w().RowCount(), 3);
    QCOMPARE(rig.w().stgMemory->model()->rowCount(), 2);
    QCOMPARE(rig.w().Cells(5, 2), QString("FF")); // register 0x14
    QCOMPARE(rig.w().Cells(6, 2), QString());     // register 0x15 is none
    // Selecting a register beyond MaxRegister is allowed, but the register panel marks it as
    // invalid.
    rig.select(0x15);
    QCOMPARE(rig.w().pnlRegister->text(), QString("Invalid Register selection"));
    // Drains the log, so the final hex() check proves that none of the refused operations below
    // sent anything.
    rig.frames();
    rig.w().btnWriteOne->click();
    QCOMPARE(rig.status(), rig.red("Invalid register ... no write performed"));
    QCOMPARE(rig.dialogs.lastText(), QString("Invalid register ... no write performed"));
    rig.w().btnReadOne->click();
    QCOMPARE(rig.status(), rig.red("Invalid device register ... no read performed"));
    QCOMPARE(rig.dialogs.lastText(), QString("Invalid device register ... no read performed"));
    // Each tool button refuses a cell past the device with the same message and opens no window.
    for (QPushButton* tool : {rig.w().btnSlider, rig.w().btnSpin, rig.w().btnBits}) {
        tool->click();
        QCOMPARE(rig.dialogs.lastText(), QString("Cannot edit an undefined cell"));
    }
    rig.w().mnuEditCurrentCellClick();
    QCOMPARE(rig.dialogs.lastText(), QString("Cannot edit an undefined cell"));
    QVERIFY(rig.w().toolWindows().isEmpty());
    QVERIFY(rig.hex().isEmpty());
    // 0x14 is inside the device but has no description, so the panel shows the default text.
    rig.select(0x14);
    QCOMPARE(rig.w().pnlRegister->text(), QString("0x14: Undefined Register"));
}

void DeviceWindowTest::byteModeAgainstRefusingChips() {
    // Nobody at the address: 256 frames each way, no cell changes, the status of the address.
    {
        // B0, bus address 0x58, has no device in this Rig.
        Rig rig;
        rig.w().edtAddress->setText("B0");
        rig.w().chbOneAtATime->setChecked(true);
        rig.w().btnRead->click();
        // With MaxRegister 255, byte mode sends one read per register, 256 in all, and goes on
        // past each refusal. Every cell keeps its FF.
        QCOMPARE(rig.frames().size(), std::size_t(256));
        for (int i = 0; i < 256; ++i)
            QCOMPARE(rig.w().cellOf(i), QString("FF"));
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
        // The read marks the device modified even though no cell changed.
        QVERIFY(rig.w().DeviceModified);
        rig.w().btnWrite->click();
        QCOMPARE(rig.frames().size(), std::size_t(256));
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
    }
    // One register refused in the middle: the run goes on, and what stays is the failure.
    {
        Rig rig;
        auto& chip = dynamic_cast<RefusingChip&>(
            rig.bus().add(0x58, std::make_unique<RefusingChip>(3))); // B0
        chip.regs[2] = 0x22;
        chip.regs[4] = 0x44;
        rig.w().edtAddress->setText("B0");
        rig.w().setMaxRegister(5);
        rig.w().chbOneAtATime->setChecked(true);
        rig.w().btnRead->click();
        // MaxRegister 5 gives six frames, for registers 0 to 5. Register 3 fails but 4 is still
        // read, and the status ends on register 3's DataNack rather than on the later successes.
        QCOMPARE(rig.frames().size(), std::size_t(6));
        QCOMPARE(rig.w().cellOf(2), QString("22"));
        QCOMPARE(rig.w().cellOf(3), QString("FF"));
        QCOMPARE(rig.w().cellOf(4), QString("44"));
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        // Write All in byte mode writes registers 0 to 5 one by one. Register 3 is refused, 5
        // still lands, and the status again ends on DataNack.
        rig.w().setCellOf(5, "55");
        rig.w().btnWrite->click();
        QCOMPARE(rig.frames().size(), std::size_t(6));
        QCOMPARE(chip.regs[5], 0x55);
        QCOMPARE(rig.status(), statusText(Status::DataNack));
    }
    // A frame that does not go out whole ends the run at once with 255.
    {
        Rig rig;
        rig.w().chbOneAtATime->setChecked(true);
        // Drains the log, so the one frame counted below is the failing read.
        rig.frames();
        // ShortOut stops the next outgoing frame from going out whole. The run stops after that
        // single frame with HardwareNotDetected.
        rig.fault(Fault::ShortOut);
        rig.w().btnRead->click();
        QCOMPARE(rig.frames().size(), std::size_t(1));
        QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    }
}

void DeviceWindowTest::byteModeReadGoesOnAfterLostReplies() {
    // The first register's reply is short or lost: its cell stays, the others are read (the
    // link's 0xF0 first, bringing the adapter in step), and the status bar ends on the failure.
    for (const Fault fault : {Fault::ShortIn, Fault::EmptyIn, Fault::NoAnswer}) {
        Rig rig;
        // Registers 0 to 3 hold 0x10 to 0x13, so each cell shows which register its value came
        // from.
        for (std::uint8_t reg = 0; reg < 4; ++reg)
            rig.chip.setReg(reg, 0x10 + reg);
        rig.w().setMaxRegister(3);
        rig.w().chbOneAtATime->setChecked(true);
        rig.frames();
        rig.fault(fault);
        rig.w().btnRead->click();
        // The 01 F0 frame appears only once, between register 0's request and register 1's; every
        // register's request still goes out.
        QCOMPARE(rig.hex(),
                 QStringList({"01 40 00 01 00 01 A0 A1 00", "01 F0", "01 40 00 01 00 01 A0 A1 01",
                              "01 40 00 01 00 01 A0 A1 02", "01 40 00 01 00 01 A0 A1 03"}));
        QCOMPARE(rig.w().cellOf(0), QString("FF"));
        QCOMPARE(rig.w().cellOf(1), QString("11"));
        QCOMPARE(rig.w().cellOf(3), QString("13"));
        QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    }
}

void DeviceWindowTest::savedAddressIsTheOneShown() {
    // Whichever way the device came to show "A0", a save writes A0 and the device is sent there.
    QTemporaryDir dir;
    const QString opened = dir.filePath("a0.def");
    put(opened, "[Device Data]\r\nAddress=A0\r\nMaxRegister=1\r\nName=Chip\r\n");
    // Each case reaches an A0 display by a different route. The same Save As and reload checks
    // then run on all three.
    const struct Case {
        const char* path;
        std::function<void(Rig&)> act;
    } cases[] = {
        {"a new window", [](Rig&) {}},
        {"open, the field showing the file's address already",
         [&opened](Rig& r) {
             // dialogs.files is the queue of answers for the next file dialogs, taken in order.
             r.dialogs.files.push_back({opened});
             r.action("mnuLoad")->trigger();
             // Editing a description after the open makes the device differ from the file, as a
             // user's change would.
             r.w().RegisterDescriptions[0] = "Edited";
         }},
        {"the define dialog's OK with the address unchanged",
         [](Rig& r) {
             // Opens Edit Current Device and presses OK without touching the address.
             TfrmDefine::editCurrent(r.w()).btnReadCAT->click();
             Rig::flush();
         }},
    };
    for (const Case& c : cases) {
        Rig rig;
        c.act(rig);
        QCOMPARE(rig.w().edtAddress->text(), QString("A0"));
        // The case's path text is the failure message, so a failing case names itself.
        QVERIFY2(rig.w().DeviceAddress == 0xA0, c.path);
        const QString saved = dir.filePath("saved.def");
        // Removed first, so startsWith reads what this Save As wrote and not an earlier case's
        // file.
        QFile::remove(saved);
        rig.dialogs.files.push_back({saved});
        rig.action("mnuSaveAs")->trigger();
        QVERIFY2(contents(saved).startsWith("[Device Data]\r\nAddress=A0\r\n"), c.path);

        // Opened again from another address, Write All goes to A0.
        rig.w().edtAddress->setText("B0");
        // The field was moved to B0 just before, so only the loaded file can put A0 back.
        rig.dialogs.files.push_back({saved});
        rig.action("mnuLoad")->trigger();
        // MaxRegister 0 keeps Write All to one short frame. value(0) and value(4) give empty
        // strings when absent, so a missing frame fails the compare instead of crashing.
        rig.w().setMaxRegister(0);
        rig.frames();
        rig.w().btnWrite->click();
        QCOMPARE(rig.hex().value(0).split(' ').value(4), QString("A0"));
    }
}

void DeviceWindowTest::registerValuesAreTwoHexDigits() {
    // Values a file brought that are not two hex digits are shown as they are and refused, with
    // the conversion error, by every use: nothing is sent, no success is shown, no tool window
    // takes a part of them.
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.def");
    // The file holds values of three digits, one digit and a non-hex character. The loader keeps
    // them as text, as the cellOf check below shows.
    put(path, "[Device Data]\r\nAddress=A0\r\nMaxRegister=3\r\n"
              "[Register Data]\r\n0=123\r\n1=1FF\r\n2=7\r\n3=G1\r\n");
    const QStringList values = {"123", "1FF", "7", "G1"};
    Rig rig;
    rig.dialogs.files.push_back({path});
    rig.action("mnuLoad")->trigger();
    // Each use must show the conversion message with the value prefixed by "$", send nothing, and
    // leave blank the status panel that was cleared before.
    const auto refused = [&rig](const QString& value, const char* use) {
        QVERIFY2(rig.dialogs.lastText() ==
                     QStringLiteral("'$%1' is not a valid integer value").arg(value),
                 use);
        QVERIFY2(rig.hex().isEmpty(), use);
        QVERIFY2(rig.status().isEmpty(), use);
    };
    for (int reg = 0; reg < 4; ++reg) {
        const QString value = values[reg];
        QCOMPARE(rig.w().cellOf(reg), value);
        rig.select(reg);
        // Drains the log and blanks the status, so the refused helper sees only this register's
        // attempts.
        rig.frames();
        rig.frame->pnlStatusBar->setPanelText(0, {});
        rig.w().btnWriteOne->click();
        refused(value, "Write");
        rig.w().btnSpin->click();
        refused(value, "spin window");
        QCOMPARE(frmSpin->spnRegister->value(), 0); // not the part of the value a byte holds
        frmSpin->close();
        // The bit window opens even though the value is refused; all its digits stay 0, as bit 0
        // shows.
        rig.w().btnBits->click();
        refused(value, "bit window");
        QCOMPARE(frmBits->edtDigit[0]->text(), QString("0"));
        frmBits->close();
        // Lets the closed spin and bit windows be deleted before the next register opens new ones.
        Rig::flush();
        rig.w().setCellOf(reg, "3C"); // the next register is the first refused by Write All
        // Earlier iterations already set the registers below reg to 3C. Write All therefore stops
        // at reg + 1, the first odd value left. For register 3 no odd value remains above it, so
        // Write All is not tried.
        for (const bool byteMode : {false, true}) {
            rig.w().chbOneAtATime->setChecked(byteMode);
            if (reg < 3) {
                rig.w().btnWrite->click();
                refused(values[reg + 1], byteMode ? "Write All, byte mode" : "Write All");
            }
        }
    }
}

void DeviceWindowTest::openSaveAndSaveAs() {
    QTemporaryDir dir;
    const QString opened = dir.filePath("chip.def");
    // Address A5 is odd and comes back as A4. MaxRegister 15 gives 16 registers in two grid rows,
    // and registers the file leaves out default to FF.
    put(opened, "[Device Data]\r\nAddress=A5\r\nMaxRegister=15\r\nName=Sensor\r\n"
                "[Register Data]\r\n0=12\r\n3=3C\r\n"
                "[Register Description]\r\n0=Control\r\n");
    {
        Rig rig;
        rig.dialogs.files.push_back({opened});
        rig.action("mnuLoad")->trigger();
        // The filter uses "|"-separated pairs of label and pattern.
        QCOMPARE(rig.dialogs.fileDialogs.back().title, QString("Open Defined Device"));
        QCOMPARE(rig.dialogs.fileDialogs.back().filter,
                 QString("Definition files (*.def)|*.def|All files (*.*)|*.*"));
        QCOMPARE(rig.w().windowTitle(), QString("Sensor"));
        QCOMPARE(rig.w().edtAddress->text(), QString("A4"));
        QCOMPARE(rig.w().DeviceAddress, 0xA4);
        QCOMPARE(rig.w().MaxRegister, 15);
        QCOMPARE(rig.w().RowCount(), 2);
        QCOMPARE(rig.w().cellOf(3), QString("3C"));
        QCOMPARE(rig.w().cellOf(1), QString("FF"));
        // Register 16 lies past MaxRegister 15, so its cell is empty.
        QCOMPARE(rig.w().cellOf(16), QString());
        QCOMPARE(rig.w().RegisterDescriptions[0], QString("Control"));
        QCOMPARE(rig.w().DeviceFileName, opened);
        QVERIFY(!rig.w().DeviceModified);
        // The opened file heads the recent list, and the separator before the list becomes
        // visible.
        QCOMPARE(rig.w().mru[0]->text(), opened);
        QVERIFY(rig.w().MRUDiv->isVisible());

        // Save As writes the chosen file; the device keeps the one it was opened from.
        const QString copy = dir.filePath("copy.def");
        rig.w().setCellOf(3, "99");
        rig.w().DeviceModified = true;
        rig.dialogs.files.push_back({copy});
        rig.action("mnuSaveAs")->trigger();
        QCOMPARE(rig.dialogs.fileDialogs.back().title, QString("Save Device Information"));
        // Save As asks before overwriting and starts in the current directory.
        QVERIFY(rig.dialogs.fileDialogs.back().overwritePrompt);
        QCOMPARE(rig.dialogs.fileDialogs.back().initialDir, QDir::currentPath());
        QVERIFY(contents(copy).contains("3=99\r\n"));
        // DeviceModified is cleared even though DeviceFileName still points at the opened file.
        QVERIFY(!rig.w().DeviceModified);
        QCOMPARE(rig.w().DeviceFileName, opened);
        // The copy goes to the front of the recent list, ahead of the opened file.
        QCOMPARE(rig.w().MRUList.names(), QStringList({copy, opened}));
        rig.w().setCellOf(3, "98");
        // Save writes to DeviceFileName, the opened file, so the copy keeps 99.
        rig.action("mnuSave")->trigger();
        QVERIFY(contents(opened).contains("3=98\r\n"));
        QVERIFY(contents(copy).contains("3=99\r\n"));

        // Export.
        const QString text = dir.filePath("regs.txt");
        rig.dialogs.files.push_back({text});
        rig.action("mnuSaveASCII")->trigger();
        QCOMPARE(rig.dialogs.fileDialogs.back().title,
                 QString("Save Register Data in Text Format"));
        QCOMPARE(rig.dialogs.fileDialogs.back().defaultExt, QString("txt"));
        // The export pads register numbers to two hex digits and appends each description after "
        // ;". Registers without a description show "Undefined Register" up to 0F.
        QVERIFY(contents(text).startsWith("[Device Data]\r\nAddress=A4\r\nMaxRegister=15\r\n"
                                          "[Register Data]\r\n00=12  ;Control\r\n"));
        QVERIFY(contents(text).endsWith(
            "0A=FF  ;Undefined Register\r\n0B=FF  ;Undefined Register\r\n"
            "0C=FF  ;Undefined Register\r\n0D=FF  ;Undefined Register\r\n"
            "0E=FF  ;Undefined Register\r\n0F=FF  ;Undefined Register\r\n"));
    }
    // A device with no file yet: Save runs Save As.
    Rig fresh;
    const QString first = dir.filePath("first.def");
    fresh.dialogs.files.push_back({first});
    fresh.action("mnuSave")->trigger();
    // A fresh window saves its defaults: address A0, MaxRegister 255, and its launch caption as
    // Name.
    QVERIFY2(contents(first).startsWith("[Device Data]\r\nAddress=A0\r\nMaxRegister=255\r\n"
                                        "Name=User Definable Device\r\n"),
             contents(first).left(80).constData());
    // Save through Save As leaves DeviceFileName empty, just as the earlier Save As left it on the
    // opened file.
    QVERIFY(fresh.w().DeviceFileName.isEmpty());
}

void DeviceWindowTest::refusedAndUnwritableFilesChangeNothing() {
    QTemporaryDir dir;
    const QString wide = dir.filePath("wide.def");
    put(wide, "[Device Data]\r\nMaxRegister=300\r\nName=Wide\r\n");
    Rig rig;
    // A cell is set first, so the check below shows that the refused open left the grid alone.
    rig.w().setCellOf(0, "12");
    rig.dialogs.files.push_back({wide});
    rig.action("mnuLoad")->trigger();
    // The count is checked before anything is applied. Title, MaxRegister, the cell and the recent
    // list all stay as they were.
    QCOMPARE(rig.dialogs.lastText(), QString("wide.def was not opened: its MaxRegister 300 lies "
                                             "outside 0 to 255 (a device has at most 256 "
                                             "registers)"));
    QCOMPARE(rig.w().windowTitle(), TfrmLongI2C::defaultCaption());
    QCOMPARE(rig.w().MaxRegister, 255);
    QCOMPARE(rig.w().cellOf(0), QString("12"));
    QVERIFY(rig.w().MRUList.names().isEmpty());

    // A save that fails part-way: the old file stays, the device stays modified, the list
    // unchanged.
    const QString path = dir.filePath("keep.def");
    // An existing file with known bytes, so the check below can show it survived the failed save.
    put(path, "[Device Data]\r\nName=Old\r\n");
    rig.w().DeviceModified = true;
    rig.dialogs.files.push_back({path});
    {
        // The size limit holds only inside this block. active() confirms it took hold, since
        // otherwise the save would succeed and the test would prove nothing.
        const FileSizeLimit limit(32);
        QVERIFY(limit.active());
        rig.action("mnuSaveAs")->trigger();
    }
    QCOMPARE(rig.dialogs.lastText(), QString("keep.def was not saved: File too large"));
    // The old bytes are still intact after the save failed part-way.
    QCOMPARE(contents(path), QByteArray("[Device Data]\r\nName=Old\r\n"));
    QVERIFY(rig.w().DeviceModified);
    QVERIFY(rig.w().MRUList.names().isEmpty());
}

void DeviceWindowTest::recentFiles() {
    QTemporaryDir dir;
    QStringList names;
    // R&D.def checks the ampersand, which Qt menu captions treat as a shortcut marker.
    for (const char* name : {"a.def", "b.def", "c.def", "R&D.def", "e.def"}) {
        names << dir.filePath(name);
        put(names.back(), QByteArray("[Device Data]\r\nMaxRegister=17\r\nName=") + name + "\r\n");
    }
    {
        Rig rig;
        for (int i = 0; i < 4; ++i) {
            rig.dialogs.files.push_back({names[i]});
            rig.action("mnuLoad")->trigger();
        }
        // Newest first: each open goes to the front.
        QCOMPARE(rig.w().MRUList.names(), QStringList({names[3], names[2], names[1], names[0]}));
        // "&" doubled in the caption, the stored name kept.
        QCOMPARE(rig.w().mru[0]->text(), QString(names[3]).replace("&", "&&"));
        QCOMPARE(rig.w().DeviceFileName, names[3]);
        // Reopening names[1] moves it to the front without adding a duplicate.
        rig.dialogs.files.push_back({names[1]});
        rig.action("mnuLoad")->trigger();
        QCOMPARE(rig.w().MRUList.names(), QStringList({names[1], names[3], names[2], names[0]}));
        // A fifth name pushes out the oldest, names[0]; the list keeps four.
        rig.dialogs.files.push_back({names[4]});
        rig.action("mnuLoad")->trigger();
        QCOMPARE(rig.w().MRUList.names(), QStringList({names[4], names[1], names[3], names[2]}));
    } // written when the window goes
    {
        QSettings settings("Wrenfield", "Kelmora");
        // The keys count from 1, so mru3 is the third entry, [names[4], names[1], names[3],
        // ...][2], which is names[3].
        QCOMPARE(settings.value("MRUS/numMRUs").toInt(), 4);
        QCOMPARE(settings.value("MRUS/mru3").toString(), names[3]);
    }
    Rig rig(false); // reads them back
    QCOMPARE(rig.w().MRUList.names(), QStringList({names[4], names[1], names[3], names[2]}));
    for (int i = 0; i < 4; ++i)
        QVERIFY(rig.w().mru[i]->isVisible());

    // A recent open of the name with "&": that file, cells above MaxRegister blue.
    rig.w().mru[2]->trigger();
    QCOMPARE(rig.w().DeviceFileName, names[3]);
    // The title comes from the file's Name line, which here is "R&D.def" with a single ampersand.
    QCOMPARE(rig.w().windowTitle(), QString("R&D.def"));
    QCOMPARE(rig.w().MaxRegister, 17);
    QCOMPARE(rig.w().cellColour(17), std::optional<QColor>(TfrmLongI2C::windowColour()));
    QCOMPARE(rig.w().cellColour(18), std::optional<QColor>(QColor(0, 0, 255)));
    // The reopened file moves to the front.
    QCOMPARE(rig.w().MRUList.names().first(), names[3]);

    // A vanished file: the message, the entry dropped, the last item hidden.
    QFile::remove(names[2]);
    // After the reopen the list is [names[3], names[4], names[1], names[2]], so mru[3] is the
    // removed names[2].
    rig.w().mru[3]->trigger();
    QCOMPARE(rig.dialogs.lastText(), QString("File does not exist"));
    // The missing entry is dropped. The device stays on names[3] and the fourth item is hidden.
    QCOMPARE(rig.w().MRUList.names(), QStringList({names[3], names[4], names[1]}));
    QVERIFY(!rig.w().mru[3]->isVisible());
    QCOMPARE(rig.w().DeviceFileName, names[3]);
}

// Fifteen rows: each of three commands combined with five answers to the save question.
void DeviceWindowTest::unsavedChanges_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("save"); // "ok", "cancel", "fail"
    QTest::addColumn<bool>("goesOn");  // closed / opened
    QTest::addColumn<bool>("saved");
    for (const char* command : {"close", "open", "recent"}) {
        auto row = [&](const char* name, bool modified, int answer, const char* save, bool goesOn,
                       bool saved) {
            QTest::newRow(qPrintable(QString(command) + ": " + name))
                << QString(command) << modified << answer << QString(save) << goesOn << saved;
        };
        // An unmodified device asks nothing and goes straight on.
        row("unmodified", false, QMessageBox::NoButton, "", true, false);
        row("No", true, QMessageBox::No, "", true, false);
        row("Yes, saved", true, QMessageBox::Yes, "ok", true, true);
        // A cancelled save dialog stops the close or open, as does a failed save.
        row("Yes, save cancelled", true, QMessageBox::Yes, "cancel", false, false);
        row("Yes, save failed", true, QMessageBox::Yes, "fail", false, false);
    }
}

void DeviceWindowTest::unsavedChanges() {
    QFETCH(QString, command);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(QString, save);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString other = dir.filePath("other.def");
    put(other, "[Device Data]\r\nName=Other\r\n");
    const QString target = dir.filePath("target.def");
    // A directory named like a .def file cannot be opened for writing, so choosing it makes the
    // save fail.
    const QString blocked = dir.filePath("folder.def");
    QVERIFY(QDir().mkdir(blocked));

    Rig rig;
    if (command == "recent") {
        // The recent list gets one entry, other.def, and its item is shown, so the "recent"
        // command has something to trigger.
        rig.w().MRUList.update(other);
        rig.w().mru[0]->setVisible(true);
    }
    // Cell 0 is set to 5A, so the checks can tell whether the other device replaced this one.
    rig.w().setCellOf(0, "5A");
    rig.w().DeviceModified = modified;
    if (answer != QMessageBox::NoButton)
        rig.dialogs.answers.push_back(QMessageBox::StandardButton(answer));
    // The save dialog's answer is queued before the open dialog's, because the question and the
    // save come before the open.
    if (save == "ok")
        rig.dialogs.files.push_back({target});
    else if (save == "fail")
        rig.dialogs.files.push_back({blocked});
    else if (save == "cancel")
        rig.dialogs.files.push_back({});
    if (command == "open")
        rig.dialogs.files.push_back({other});

    if (command == "close")
        rig.action("mnuClose")->trigger();
    else if (command == "open")
        rig.action("mnuLoad")->trigger();
    else
        rig.w().mru[0]->trigger();
    Rig::flush();

    // Close and open ask different questions, and an unmodified device asks none.
    if (modified)
        QCOMPARE(rig.dialogs.messages.front().text,
                 command == "close" ? QString("Would you like to save this device?")
                                    : QString("Save changes?"));
    else
        QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(QFile::exists(target), saved);
    if (command == "close") {
        // A close goes on only if the window is gone afterwards.
        QCOMPARE(rig.window.isNull(), goesOn);
    } else {
        QVERIFY(rig.window);
        // If the open went on, Other is loaded with its default FF. Otherwise the window keeps its
        // caption and the 5A.
        QCOMPARE(rig.w().windowTitle(), goesOn ? QString("Other") : TfrmLongI2C::defaultCaption());
        QCOMPARE(rig.w().cellOf(0), goesOn ? QString("FF") : QString("5A"));
    }
}

void DeviceWindowTest::printing() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("device.pdf");
    Rig rig;
    // Three registers named Printed. The address stays at AE, which is the define dialog's
    // starting value.
    rig.define(3, "Printed");
    // Cancelled: nothing printed.
    rig.dialogs.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Rejected); });
    // Every dialog is rejected, so the print dialog's cancel leaves no PDF.
    rig.action("mnuPrint")->trigger();
    QVERIFY(!QFile::exists(pdf));
    // Non-print dialogs are rejected. The print dialog is pointed at a PDF file and accepted.
    rig.dialogs.dialogHandlers.push_back([&pdf](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    rig.action("mnuPrint")->trigger();
    QCOMPARE(rig.dialogs.dialogsShown.back(), QString("PrintDialog"));
    const QByteArray bytes = contents(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Type /Page"));
    // Two heading lines, the column header, then one line per register with its description.
    QCOMPARE(pdfLines(bytes),
             QStringList(
                 {"Device Name is: Printed", "Device Address is: 0xAE",
                  "Register  Value  Register Description", "  0x00     FF    ;Undefined Register",
                  "  0x01     FF    ;Undefined Register", "  0x02     FF    ;Undefined Register"}));

    // A device of 256 registers runs over several pages, every line in order.
    const QString full = dir.filePath("full.pdf");
    // Reset Grid answered Yes brings back 256 registers.
    rig.dialogs.answers.push_back(QMessageBox::Yes);
    rig.action("ResetGrid")->trigger();
    rig.dialogs.dialogHandlers.push_back([&full](QDialog* dialog) {
        // static_cast assumes only the print dialog reaches this handler.
        auto* print = static_cast<QPrintDialog*>(dialog);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(full);
        return int(QDialog::Accepted);
    });
    rig.action("mnuPrint")->trigger();
    const QByteArray pages = contents(full);
    QVERIFY(pages.count("/Type /Page\n") > 1);
    const QStringList lines = pdfLines(pages);
    // 259 lines: three heading lines plus 256 register lines.
    QCOMPARE(lines.size(), 259);
    QCOMPARE(lines.first(), QString("Device Name is: Unknown Device"));
    QCOMPARE(lines.last(), QString("  0xFF     FF    ;Undefined Register"));
}

void DeviceWindowTest::defineDialog() {
    Rig rig;
    // Cancel changes nothing.
    TfrmDefine& cancelled = TfrmDefine::defineNew(rig.w());
    QCOMPARE(cancelled.windowTitle(), QString("Define New Device"));
    QCOMPARE(cancelled.edtAddress->text(), QString("AE"));
    QCOMPARE(cancelled.edtName->text(), QString("New Device"));
    QCOMPARE(cancelled.edtSpin->text(), QString("256"));
    // One definition row per register; row 0xFF holds FF.
    QCOMPARE(cancelled.registerRows(), 256);
    QCOMPARE(cancelled.stgDefinition->item(0xFF, 0)->text(), QString("FF"));
    cancelled.edtSpin->setText("12");
    // Cancel leaves the window's MaxRegister and caption as they were.
    cancelled.btnCancel->click();
    Rig::flush();
    QVERIFY(!frmDefine);
    QCOMPARE(rig.w().MaxRegister, 255);
    QCOMPARE(rig.w().windowTitle(), TfrmLongI2C::defaultCaption());

    // Counts the device cannot hold: the messages, and OK stays open.
    TfrmDefine& dialog = TfrmDefine::defineNew(rig.w());
    // Each count is typed and validated at once. An invalid count keeps the previous row count,
    // and the wording for 0 and 300 differs.
    struct CountCase {
        const char* text;
        const char* message;
        int rows;
    } counts[] = {
        {"0", "Please enter a number between 1 and 256", 256},
        {"300", "Please enter an integer between 1 and 256", 256},
        {"20", nullptr, 20},
        {"x", "'x' is not a valid integer value", 20},
    };
    for (const CountCase& c : counts) {
        rig.dialogs.messages.clear();
        dialog.edtSpin->setText(c.text);
        // messages was cleared before each step, so an accepted count must leave no message at
        // all.
        QCOMPARE(rig.dialogs.lastText(), c.message ? QString(c.message) : QString());
        QCOMPARE(dialog.registerRows(), c.rows);
    }
    // OK with a count the device cannot hold keeps the dialog open, shows a message and leaves the
    // window at 255.
    for (const char* text : {"", "0", "257", "abc"}) {
        dialog.edtSpin->setText(text);
        rig.dialogs.messages.clear();
        dialog.btnReadCAT->click();
        Rig::flush();
        QVERIFY2(frmDefine, text);
        QVERIFY(!rig.dialogs.messages.empty());
        QCOMPARE(rig.w().MaxRegister, 255);
    }
    dialog.edtSpin->setText("20");
    // The up and down buttons step the count: 20 to 21, then to 19. The last up puts it back at
    // 20.
    dialog.spnRegisters->up()->click();
    QCOMPARE(dialog.edtSpin->text(), QString("21"));
    dialog.spnRegisters->down()->click();
    dialog.spnRegisters->down()->click();
    QCOMPARE(dialog.edtSpin->text(), QString("19"));
    QCOMPARE(dialog.registerRows(), 19);
    dialog.spnRegisters->up()->click();

    // Fill asks first.
    rig.dialogs.answers.push_back(QMessageBox::No);
    // Typing in the fill field asks at once; No leaves every cell FF.
    dialog.edtFill->setText("5A");
    QCOMPARE(rig.dialogs.lastText(), QString("Are you sure you want to set all the values to 5A?"));
    QCOMPARE(dialog.stgDefinition->item(3, 2)->text(), QString("FF"));
    rig.dialogs.answers.push_back(QMessageBox::Yes);
    // "3" asks with "03", the padded value, and Yes fills all 20 rows up to row 19.
    dialog.edtFill->setText("3");
    leave(dialog.edtFill);
    QCOMPARE(rig.dialogs.lastText(), QString("Are you sure you want to set all the values to 03?"));
    QCOMPARE(dialog.stgDefinition->item(19, 2)->text(), QString("03"));

    // Only hex keys reach the hex fields; the address field completes when left.
    dialog.edtAddress->clear();
    // x and g are dropped; only the 4 gets through.
    QTest::keyClicks(dialog.edtAddress, "x4g");
    QCOMPARE(dialog.edtAddress->text(), QString("4"));
    leave(dialog.edtAddress);
    QCOMPARE(dialog.edtAddress->text(), QString("04"));
    // An empty address field is restored to AE when it is left.
    dialog.edtAddress->clear();
    leave(dialog.edtAddress);
    QCOMPARE(dialog.edtAddress->text(), QString("AE"));
    QTest::keyClicks(dialog.edtName, "Any name!");
    QVERIFY(dialog.edtName->text().endsWith("Any name!"));

    // The address field makes the address even; ValidHexCheck at OK.
    dialog.edtAddress->setText("4B");
    QCOMPARE(dialog.edtAddress->text(), QString("4A"));
    dialog.edtName->setText("Twenty");
    // Row index is the register, column 2 the value and column 1 the description. "7 " becomes 07,
    // while " 7" and "" become FF, as the ValidHexCheck table at the end shows.
    dialog.stgDefinition->item(1, 2)->setText("7 ");
    dialog.stgDefinition->item(2, 2)->setText(" 7");
    dialog.stgDefinition->item(3, 2)->setText("");
    dialog.stgDefinition->item(4, 1)->setText("Status");
    // An empty description becomes "Undefined Register".
    dialog.stgDefinition->item(5, 1)->setText("");
    dialog.btnReadCAT->click();
    Rig::flush();
    QVERIFY(!frmDefine);
    TfrmLongI2C& w = rig.w();
    QCOMPARE(w.windowTitle(), QString("Twenty"));
    QCOMPARE(w.edtAddress->text(), QString("4A"));
    QCOMPARE(w.DeviceAddress, 0x4A);
    QCOMPARE(w.MaxRegister, 19);
    // 20 registers fill two data rows, so RowCount() is 3.
    QCOMPARE(w.RowCount(), 3);
    QCOMPARE(w.cellOf(0), QString("03"));
    QCOMPARE(w.cellOf(1), QString("07"));
    QCOMPARE(w.cellOf(2), QString("FF"));
    QCOMPARE(w.cellOf(3), QString("FF"));
    QCOMPARE(w.RegisterDescriptions[4], QString("Status"));
    QCOMPARE(w.RegisterDescriptions[5], QString("Undefined Register"));
    QCOMPARE(w.cellOf(20), QString());
    // 20 and 255 lie past MaxRegister 19 and are grey.
    QCOMPARE(w.cellColour(0), std::optional<QColor>(TfrmLongI2C::moneyGreen()));
    QCOMPARE(w.cellColour(16), std::optional<QColor>(TfrmLongI2C::windowColour()));
    QCOMPARE(w.cellColour(20), std::optional<QColor>(QColor(0x80, 0x80, 0x80)));
    QCOMPARE(w.cellColour(255), std::optional<QColor>(QColor(0x80, 0x80, 0x80)));
    QVERIFY(w.DeviceModified);

    // Edit Current Device: the device's data, the File and Edit menus off while it is open.
    TfrmDefine& edit = TfrmDefine::editCurrent(w);
    QCOMPARE(edit.windowTitle(), QString("Edit Current Device"));
    QCOMPARE(edit.edtName->text(), QString("Twenty"));
    QCOMPARE(edit.edtSpin->text(), QString("20"));
    QCOMPARE(edit.edtAddress->text(), QString("4A"));
    QCOMPARE(edit.stgDefinition->item(4, 1)->text(), QString("Status"));
    QCOMPARE(edit.stgDefinition->item(1, 2)->text(), QString("07"));
    // While the define dialog is open, Save and the Edit menu are off; Cancel turns them back on.
    QVERIFY(!rig.action("mnuSave")->isEnabled());
    QVERIFY(!w.mnuEdit->isEnabled());
    edit.btnCancel->click();
    Rig::flush();
    QVERIFY(rig.action("mnuSave")->isEnabled());
    QVERIFY(w.mnuEdit->isEnabled());

    // Closing the device window closes an open define dialog.
    TfrmDefine::editCurrent(w);
    QVERIFY(frmDefine);
    w.DeviceModified = false;
    // Closing the device window also closes the open define dialog.
    w.mnuCloseClick();
    Rig::flush();
    QVERIFY(!rig.window);
    QVERIFY(!frmDefine);
}

void DeviceWindowTest::editRegisterDialog() {
    Rig rig;
    TfrmLongI2C& w = rig.w();
    rig.select(5);
    // Opens the dialog for register 5, the current selection.
    w.mnuEditCurrentCellClick();
    QPointer<TfrmEditCell> dialog = frmEditCell;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Edit Register"));
    QCOMPARE(dialog->lblRegister->text(), QString("Register 0x05"));
    QCOMPARE(dialog->edtDefault->text(), QString("FF"));
    // The File menu is off while the dialog is open and comes back after OK.
    QVERIFY(!w.mnuFile->isEnabled());
    // "7" is padded to 07 when the field is left.
    dialog->edtDefault->setText("7");
    leave(dialog->edtDefault);
    QCOMPARE(dialog->edtDefault->text(), QString("07"));
    dialog->edtDescription->setText("Mode");
    rig.select(7); // the user moves on in the grid: the dialog still serves register 05
    dialog->btnOK->click();
    Rig::flush();
    QVERIFY(!dialog);
    QCOMPARE(w.cellOf(5), QString("07"));
    QCOMPARE(w.RegisterDescriptions[5], QString("Mode"));
    QCOMPARE(w.cellOf(7), QString("FF"));
    QCOMPARE(w.RegisterDescriptions[7], QString("Undefined Register"));
    // OK returns the selection to 5, the register the dialog served.
    QCOMPARE(w.CurrentRegister(), 5);
    QCOMPARE(w.pnlRegister->text(), QString("0x05: Mode"));
    QVERIFY(w.DeviceModified);
    QVERIFY(w.mnuFile->isEnabled());

    // Cancel changes nothing; closing the device window closes the dialog.
    w.mnuEditCurrentCellClick();
    dialog = frmEditCell;
    // Cancel drops the description change.
    dialog->edtDescription->setText("Other");
    dialog->btnCancel->click();
    Rig::flush();
    QCOMPARE(w.RegisterDescriptions[5], QString("Mode"));
    w.mnuEditCurrentCellClick();
    dialog = frmEditCell;
    w.DeviceModified = false;
    // Closing the device window closes the open Edit Register dialog.
    w.mnuCloseClick();
    Rig::flush();
    QVERIFY(!dialog);
}

void DeviceWindowTest::toolWindows() {
    Rig rig;
    TfrmLongI2C& w = rig.w();
    // Known values in three registers, so each tool window can be checked against the cell it
    // opened on.
    w.setCellOf(1, "01");
    w.setCellOf(2, "20");
    w.setCellOf(9, "90");

    // Two spin windows, each writing its own register.
    rig.select(2);
    w.btnSpin->click();
    QPointer<TfrmSpin> spin2 = frmSpin;
    rig.select(9);
    // Two spin windows, each keeping the register it was opened on.
    w.btnSpin->click();
    QPointer<TfrmSpin> spin9 = frmSpin;
    QCOMPARE(spin2->windowTitle(), QString("0x02"));
    QCOMPARE(spin9->windowTitle(), QString("0x09"));
    QCOMPARE(spin2->spnRegister->value(), 0x20);
    QCOMPARE(spin9->lblRegName->text(), QString("Undefined Register"));
    // Auto Write starts on and is shown in green.
    QCOMPARE(spin2->autoWrite()->text(), QString("Auto Write On"));
    QCOMPARE(spin2->autoWrite()->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    QVERIFY(spin2->windowFlags() & Qt::WindowStaysOnTopHint);
    // Drains the log, so the two frames below are the spins' writes.
    rig.frames();
    spin2->spnRegister->setValue(0x21);
    spin9->spnRegister->setValue(0x91);
    QCOMPARE(rig.hex(), QStringList({"01 00 00 02 A0 02 21", "01 00 00 02 A0 09 91"}));
    QCOMPARE(w.cellOf(2), QString("21"));
    QCOMPARE(w.cellOf(9), QString("91"));
    QCOMPARE(rig.status(), Success);

    // Ten slider steps, ten frames; two sliders for one register.
    rig.select(0);
    // A second click opens another slider for the same register instead of reusing the first.
    w.btnSlider->click();
    QPointer<TfrmSlider> firstSlider = frmSlider;
    w.btnSlider->click();
    QVERIFY(firstSlider != frmSlider);
    firstSlider->autoWrite()->click(); // off in that window alone
    QCOMPARE(firstSlider->autoWrite()->text(), QString("Auto Write Off"));
    QCOMPARE(firstSlider->autoWrite()->toolTip(), QString("Send I²C message when slider changed"));
    // Two spins and two sliders.
    QCOMPARE(w.toolWindows().size(), 4);
    QCOMPARE(frmSlider->objectName().left(7), QString("frmSlid"));
    // Values from 3 to 30 send ten frames, and the last, 30, is 0x1E.
    for (int value = 1; value <= 10; ++value)
        frmSlider->Slider->setValue(value * 3);
    const QStringList slid = rig.hex();
    QCOMPARE(slid.size(), 10);
    QCOMPARE(slid.back(), QString("01 00 00 02 A0 00 1E"));
    QCOMPARE(rig.chip.reg(0), 0x1E);

    // Bit 7 of a register holding 01.
    rig.select(1);
    w.btnBits->click();
    QPointer<TfrmBits> bits = frmBits;
    // edtDigit[0] is bit 0, which reads 1 for 01.
    QCOMPARE(bits->edtDigit[0]->text(), QString("1"));
    // Clicking bit 7 sets it: 01 | 80 is 81, written at once.
    QTest::mouseClick(bits->edtDigit[7], Qt::LeftButton);
    QCOMPARE(rig.hex(), QStringList({"01 00 00 02 A0 01 81"}));
    QCOMPARE(w.cellOf(1), QString("81"));

    // Auto Write off: the cell changes, nothing is sent.
    bits->autoWrite()->click();
    QCOMPARE(bits->autoWrite()->text(), QString("Auto Write Off"));
    QCOMPARE(bits->autoWrite()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    // Clicking bit 0 clears it: 81 becomes 80 in the cell, and nothing goes out.
    QTest::mouseClick(bits->edtDigit[0], Qt::LeftButton);
    QVERIFY(rig.hex().isEmpty());
    QCOMPARE(w.cellOf(1), QString("80"));

    // A write frame that does not go out whole: 170 and Auto Write off in that window alone.
    rig.fault(Fault::ShortOut);
    // With the write failing, only spin2 turns its Auto Write off; spin9 keeps its own on.
    spin2->spnRegister->setValue(0x22);
    QCOMPARE(rig.status(), statusText(170));
    QVERIFY(!spin2->autoWrite()->isChecked());
    QCOMPARE(spin2->autoWrite()->text(), QString("Auto Write Off"));
    QVERIFY(spin9->autoWrite()->isChecked());

    // Activation selects the window's own register.
    rig.select(0);
    // Activating a tool window selects the register it serves.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(spin9, &activate);
    QCOMPARE(w.CurrentRegister(), 9);

    // A device made smaller than a tool window's register: that register is refused, no other
    // one is written in its place.
    rig.select(0x29);
    // A spin window on 0x29. MaxRegister then shrinks to 5 and the selection moves to 1.
    w.btnSpin->click();
    QPointer<TfrmSpin> spin29 = frmSpin;
    w.setMaxRegister(5);
    rig.select(1);
    rig.frames();
    // The write selects 0x29, is refused with a message and sends nothing. Register 1, the
    // previous selection, keeps 80.
    spin29->spnRegister->setValue(0x93);
    QCOMPARE(w.CurrentRegister(), 0x29);
    QCOMPARE(w.pnlRegister->text(), QString("Invalid Register selection"));
    QCOMPARE(rig.dialogs.lastText(), QString("Invalid register ... no write performed"));
    QVERIFY(rig.hex().isEmpty());
    QCOMPARE(w.cellOf(1), QString("80"));
    w.setMaxRegister(255);

    // Reset Grid releases them all.
    rig.dialogs.answers.push_back(QMessageBox::Yes);
    // Yes to the reset question closes every tool window.
    rig.action("ResetGrid")->trigger();
    Rig::flush();
    QVERIFY(w.toolWindows().isEmpty());
    QVERIFY(!spin2 && !spin9 && !bits);
}

void DeviceWindowTest::resetGridAndLauncher() {
    Rig rig;
    // 16 registers give one data row plus the header.
    rig.define(16, "Sixteen");
    QCOMPARE(rig.w().RowCount(), 2);
    // No to the reset question keeps the defined device.
    rig.dialogs.answers.push_back(QMessageBox::No);
    rig.action("ResetGrid")->trigger();
    QCOMPARE(rig.w().windowTitle(), QString("Sixteen"));
    rig.dialogs.answers.push_back(QMessageBox::Yes);
    // Yes brings back 256 registers in 17 rows, the caption "Unknown Device", and an unmodified
    // device.
    rig.action("ResetGrid")->trigger();
    QCOMPARE(rig.dialogs.lastText(), QString("Are you sure you want to reset the grid?"));
    QCOMPARE(rig.w().windowTitle(), QString("Unknown Device"));
    QCOMPARE(rig.w().RowCount(), 17);
    QCOMPARE(rig.w().cellOf(255), QString("FF"));
    QCOMPARE(rig.w().cellOf(20), QString("FF"));
    QVERIFY(!rig.w().DeviceModified);
    QCOMPARE(rig.w().pnlRegister->text(), QString("0x00: Undefined Register"));

    // One window: a second launch brings it forward; after closing, a fresh one.
    QCOMPARE(launchUserDefinableDevice(*rig.frame), rig.window.data());
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    QVERIFY(rig.w().subWindow()->isMaximized());
    rig.w().mnuCloseClick();
    Rig::flush();
    QVERIFY(!frmLongI2C);
    rig.window = launchUserDefinableDevice(*rig.frame);
    // The new window takes the launch caption, not the "Unknown Device" that Reset Grid gives.
    QCOMPARE(rig.w().windowTitle(), QString("User Definable Device"));
}

void DeviceWindowTest::gridEditingAndMenuItems() {
    {
        Rig rig;
        TfrmLongI2C& w = rig.w();
        QAbstractItemModel* grid = w.stgMemory->model();
        // Leaving an edited cell: trimmed, empty gives FF, a single character a "0" in front.
        struct Case {
            const char* typed;
            const char* cell;
        } cases[] = {{"5", "05"}, {"", "FF"}, {" a ", "0A"}, {"c3", "C3"}};
        // setData through the model applies the same rules as leaving an edited cell, and it does
        // not mark the device modified.
        for (const Case& c : cases) {
            QVERIFY(grid->setData(grid->index(0, 2), QString(c.typed)));
            QCOMPARE(w.cellOf(2), QString(c.cell));
        }
        QVERIFY(!w.DeviceModified);
        rig.select(4);
        // Only the start of an edit marks the device modified.
        w.stgMemory->edit(grid->index(0, 4)); // starting an edit marks the device
        QVERIFY(w.DeviceModified);
        w.DeviceModified = false;
        // Cells beyond MaxRegister take no edit.
        w.setMaxRegister(20);
        // Model row 1, column 5 is register 21, past MaxRegister 20. Column 4, register 20, still
        // takes edits.
        QVERIFY(!(grid->flags(grid->index(1, 5)) & Qt::ItemIsEditable));
        QVERIFY(grid->flags(grid->index(1, 4)) & Qt::ItemIsEditable);
        // The grid's pop-up items and the Edit menu reach their handlers.
        rig.select(1);
        // Each pop-up item opens its tool window for register 1.
        rig.action("mnuPopupSlider")->trigger();
        rig.action("mnuPopupBits")->trigger();
        rig.action("mnuPopupSpin")->trigger();
        QCOMPARE(w.toolWindows().size(), 3);
        QVERIFY(frmSlider && frmBits && frmSpin);
        rig.action("mnuPopupEditCell")->trigger();
        QVERIFY(frmEditCell);
        QCOMPARE(frmEditCell->lblRegister->text(), QString("Register 0x01"));
        // Edit Current Device is off while the Edit Register dialog is open.
        QVERIFY(!rig.action("mnuEditCurrentDevice")->isEnabled());
        frmEditCell->close();
        Rig::flush();
        rig.action("mnuPopupEditDevice")->trigger();
        QVERIFY(frmDefine);
        QCOMPARE(frmDefine->windowTitle(), QString("Edit Current Device"));
        frmDefine->close();
        Rig::flush();
        rig.action("mnuEditCurrentCell")->trigger();
        QVERIFY(frmEditCell);
        frmEditCell->close();
        Rig::flush();
        rig.action("mnuDefine")->trigger();
        QCOMPARE(frmDefine->windowTitle(), QString("Define New Device"));
        frmDefine->close();
        Rig::flush();
        // Close All closes the device window and its tool windows.
        rig.action("mnuCloseAll")->trigger();
        Rig::flush();
        QVERIFY(!rig.window);
        QVERIFY(!frmSlider && !frmBits && !frmSpin);
    }
    {
        Rig rig;
        // Exit on a modified device asks the close question. Answering No closes the window
        // without saving.
        rig.w().DeviceModified = true;
        rig.dialogs.answers.push_back(QMessageBox::No);
        rig.action("mnuExit")->trigger();
        Rig::flush();
        QCOMPARE(rig.dialogs.lastText(), QString("Would you like to save this device?"));
        QVERIFY(!rig.window);
    }
    // ValidHexCheck.
    const std::pair<const char*, const char*> checks[] = {{"", "FF"},   {"  ", "FF"}, {" 7", "FF"},
                                                          {"7 ", "07"}, {"A5", "A5"}, {"ZZ", "ZZ"}};
    // A leading space gives FF, while a trailing one is dropped and the value padded. Non-hex text
    // such as ZZ is returned unchanged.
    for (const auto& [text, result] : checks)
        QCOMPARE(TfrmDefine::ValidHexCheck(text), QString(result));
}

// QTEST_MAIN builds main for the test object. The moc include supplies the Q_OBJECT code for a
// class declared in a .cpp file.
QTEST_MAIN(DeviceWindowTest)
#include "device_window_test.moc"
