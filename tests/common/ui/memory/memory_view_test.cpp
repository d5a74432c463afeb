// The memory window view with options of its own and a chip that is no I2C memory: what another
// program's memory windows build on. The chip is an array behind MemoryDevice that records what
// the view asks of it.

#include "support/FrameHex.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"
#include "ui/memory/MemoryWindowView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A memory of `size` bytes in 256-byte blocks, three address bytes, no device address.
class ArrayMemory : public MemoryDevice {
public:
    // Keeps a reference to the caller's vector, so the vector must outlive the device; the
    // geometry's size is taken from the vector once, here.
    explicit ArrayMemory(std::vector<std::uint8_t>& cells)
        : cells_(cells), geometry_{.size = cells.size(), .blockSize = 256, .addressBytes = 3} {}

    const MemoryGeometry& geometry() const override { return geometry_; }
    void setDeviceAddress(std::uint8_t) override {}
    void setSplit(bool) override {}
    std::string reachProblem(std::size_t, std::size_t) const override { return {}; }
    // Records each requested address, then copies into.size() bytes from that address. With the
    // 4096-byte chip, the view's 16 reads (the last at 0xF00) show that it reads one 256-byte
    // block at a time.
    ReadResult read(std::size_t address, std::span<std::uint8_t> into) override {
        reads.push_back(address);
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(address), into.size(),
                    into.begin());
        return {Status::Success, true, true};
    }
    // Logs each page as an (address, length) pair and writes it straight into the backing vector,
    // so the test can check both the page split and the chip's final contents.
    TAdapterStatus writePage(std::size_t address, std::span<const std::uint8_t> bytes) override {
        pages.emplace_back(address, bytes.size());
        std::copy(bytes.begin(), bytes.end(),
                  cells_.begin() + static_cast<std::ptrdiff_t>(address));
        return Status::Success;
    }
    void waitWriteTime(std::uint32_t ms) override { waits.push_back(ms); }

    // These logs are static, so every ArrayMemory made during a test writes to the same three
    // lists; init() empties them before each test.
    inline static std::vector<std::size_t> reads;
    inline static std::vector<std::pair<std::size_t, std::size_t>> pages;
    inline static std::vector<std::uint32_t> waits;

private:
    std::vector<std::uint8_t>& cells_;
    MemoryGeometry geometry_;
};

} // namespace

class MemoryViewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, so counts from one test never carry into the
    // next.
    void init() {
        ArrayMemory::reads.clear();
        ArrayMemory::pages.clear();
        ArrayMemory::waits.clear();
    }
    void anotherProgramsWindow();
    void operationsRepaintOnce();
};

namespace {

// Members are built in declaration order: the scripted dialogs come before the frame, and the chip
// exists before the view can call makeDevice. The destructor closes the device windows while the
// chip is still alive.
struct ViewRig {
    ScopedScriptedDialogs dialogs;
    MainFrame frame{nullptr, i2cStatusTable(), i2cPanels()};
    std::vector<std::uint8_t> chip;
    MemoryWindowView* view = nullptr;

    explicit ViewRig(std::size_t size) : chip(size) {
        for (std::size_t i = 0; i < size; ++i)
            chip[i] = static_cast<std::uint8_t>(i * 3 + i / 256);
        MemoryViewOptions options;
        options.className = "TfrmEEPROM";
        options.program = MemImage::Program::Pardune;
        options.large = true;
        options.addressDigits = 4;
        options.eeprom = true;
        options.addressCombo = false;
        options.readAllProgress = true;
        options.verifyText = "<P align=\"center\"><FONT color=\"clBlack\">Verifying</FONT>";
        options.verifyExpectedText = "Expected value=0x";
        options.fillButtonName = "btnFillBuffer";
        // The lambda captures this, so every device the view makes reads and writes rig.chip.
        options.makeDevice = [this](AdapterLink&, std::size_t) {
            return std::make_unique<ArrayMemory>(chip);
        };
        frame.resize(1000, 700);
        frame.show();
        view = new MemoryWindowView(&frame, options);
        // With 16 bytes to a row, 4096 bytes gives 256 full rows; the + 1 makes 257.
        view->setRowCount(static_cast<int>(size / 16) + 1);
        view->lblDeviceSize->setText(QString::number(size));
        view->showMaximizedInFrame();
        QApplication::processEvents();
    }
    ~ViewRig() {
        frame.closeAllDeviceWindows();
        frame.hide();
        // Cuts the MDI area's connections to the frame, so nothing the area emits during teardown
        // reaches the frame.
        QObject::disconnect(frame.mdiArea(), nullptr, &frame, nullptr);
    }
    QString message() const { return frame.pnlStatusBar->panelText(0); }
};

} // namespace

void MemoryViewTest::anotherProgramsWindow() {
    ViewRig rig(4096);
    MemoryWindowView* w = rig.view;
    QVERIFY(w->cmbAddress->isHidden());
    QVERIFY(w->findChild<QPushButton*>("btnFillBuffer"));

    w->btnReadClick();
    QCOMPARE(rig.message(),
             QStringLiteral("<P align=\"center\"><FONT color=\"clGreen\">Transmission "
                            "successful</FONT>"));
    QCOMPARE(ArrayMemory::reads.size(), std::size_t(16));
    // The last read starts at 4096 - 256 = 0xF00.
    QCOMPARE(ArrayMemory::reads.back(), std::size_t(0xF00));
    QVERIFY(std::equal(rig.chip.begin(), rig.chip.end(), w->image()->bytes().begin()));

    // Pages of the chosen size, each followed by the write time.
    w->cmbPageSize->setCurrentText("64");
    w->spnWriteCycle->setValue(7);
    w->image()->fill(0, 4095, 0x5A);
    w->btnWriteClick();
    // With 64-byte pages, 4096 / 64 = 64 writes, and the last one starts at 0xFC0.
    QCOMPARE(ArrayMemory::pages.size(), std::size_t(64));
    QCOMPARE(ArrayMemory::pages[63], std::make_pair(std::size_t(0xFC0), std::size_t(64)));
    // Each page is followed by one wait, using the 7 ms set in spnWriteCycle.
    QCOMPARE(ArrayMemory::waits, std::vector<std::uint32_t>(64, 7));
    QCOMPARE(rig.chip, std::vector<std::uint8_t>(4096, 0x5A));

    w->image()->setByte(0x123, 0x00);
    w->btnVerifyClick();
    QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Device failed Verify at Address 0x123\r"
                                                    "Read value=0x5A\rExpected value=0x00"));

    // The address label selects the byte that Read One fetches; the chip is changed behind the
    // image so the test can see the fresh read.
    w->lblWordAddress->setText("0FFF");
    rig.chip[0xFFF] = 0x42;
    w->btnReadOneClick();
    QCOMPARE(w->image()->byte(0xFFF), std::uint8_t(0x42));
}

// Every operation lets the grids repaint once at its end: the image reports its changes as one
// range, the hex grid keeps its look while busy, and the progress bar moves once per value.
void MemoryViewTest::operationsRepaintOnce() {
    // 65536 bytes means 256 block reads, yet the progress bar should take exactly 100 values.
    ViewRig rig(65536);
    MemoryWindowView* w = rig.view;
    int reports = 0;
    QObject::connect(w->image(), &MemoryImage::changed, [&] { ++reports; });
    std::vector<int> positions;
    bool busyLooksTheSame = true;
    QObject::connect(rig.frame.pnlStatusBar->progressBar(), &QProgressBar::valueChanged,
                     [&](int v) {
                         positions.push_back(v);
                         // Records, at each progress step, whether the hex grid has stayed enabled
                         // the whole time.
                         busyLooksTheSame = busyLooksTheSame && w->stgMemory()->isEnabled();
                     });
    w->btnReadClick();
    QCOMPARE(reports, 1);
    QCOMPARE(positions.size(), std::size_t(100));
    QVERIFY(busyLooksTheSame);
    QVERIFY(std::equal(rig.chip.begin(), rig.chip.end(), w->image()->bytes().begin()));

    // A busy grid refuses the mouse.
    w->Disable();
    // Disable marks the grid busy but leaves it enabled, so its look does not change.
    QVERIFY(w->stgMemory()->isBusy() && w->stgMemory()->isEnabled());
    const QModelIndex before = w->stgMemory()->currentIndex();
    const QRect cell = w->stgMemory()->visualRect(w->editor()->hexModel()->index(2, 5));
    QTest::mouseClick(w->stgMemory()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->stgMemory()->currentIndex(), before);
    w->Enable();
    QTest::mouseClick(w->stgMemory()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->stgMemory()->currentIndex(), w->editor()->hexModel()->index(2, 5));
    // Row 2, column 5 is address 2 * 16 + 5 = 0x25, shown with four digits as 0025.
    QCOMPARE(w->lblWordAddress->text(), QStringLiteral("0025"));
}

QTEST_MAIN(MemoryViewTest)
#include "memory_view_test.moc"
