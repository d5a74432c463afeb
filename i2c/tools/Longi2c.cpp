/*
 * A Qt MDI window for a user-defined I2C device whose one-byte registers are shown as a 16-column
 * grid of hex texts. RegisterGridModel holds the cell texts and colours and CellDelegate edits
 * them; the window keeps the 1-based CurrentRow and CurrentCol in step with the grid's current
 * cell through stgMemoryClick and shows the register's description in pnlRegister. Transfers parse
 * the cell texts, take the address from edtAddress through CheckAddress and go to device_.
 * Definitions load and save through DeviceFiles, with a recent-file menu fed by MRUList. Slider,
 * spin and bit tool windows act on the current register and stay in tools_ until reset, open or
 * close releases them.
 */
#include "tools/Longi2c.h"

#include "tools/Bits.h"
#include "tools/Definition.h"
#include "tools/Slider.h"
#include "tools/Spinner.h"
#include "tools/editcell.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

// The window created last; the QPointer turns null once that window is destroyed.
QPointer<TfrmLongI2C> frmLongI2C;

namespace {
const QString DefinitionFilter =
    QStringLiteral("Definition files (*.def)|*.def|All files (*.*)|*.*");
const QString TextFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");

// A recent-file item's caption: the name with its "&" doubled, so that the menu shows it and
// puts no accelerator in it.
QString menuCaption(const QString& name) {
    // Each "&" is doubled so the menu shows it literally: "R&D.def" gives "R&&D.def".
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

// ---- The grid -------------------------------------------------------------------------------

// The 16 x 16 register grid: the texts of the cells (the register values), a colour of a cell's
// own, and the rows MaxRegister needs. Cells beyond MaxRegister are no registers and take no
// edit.
class RegisterGridModel : public QAbstractTableModel {
public:
    explicit RegisterGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // One row per 16 registers up to maxRegister_: 0x7F gives 127 / 16 + 1 = 8 rows, and 0x80
    // gives 9, with only the first cell of the last row a register.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : maxRegister_ / 16 + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 16;
    }
    // Both headers show the section number in hex: columns 0 to F give a register's low digit, and
    // row 5 reads "5", the high digit of registers 0x50 to 0x5F.
    QVariant headerData(int section, Qt::Orientation, int role) const override {
        if (role == Qt::DisplayRole)
            return QString::number(section, 16).toUpper();
        return {};
    }
    // A cell's register is row * 16 + column, so row 2, column 3 is register 35 (0x23). The
    // background is the cell's own colour when one is set; otherwise even rows take moneyGreen and
    // odd rows windowColour.
    QVariant data(const QModelIndex& index, int role) const override {
        const int reg = index.row() * 16 + index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return texts_[reg];
        case Qt::BackgroundRole:
            if (colours_[reg])
                return *colours_[reg];
            return index.row() % 2 == 0 ? TfrmLongI2C::moneyGreen() : TfrmLongI2C::windowColour();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    // Every cell can be selected, but only cells up to maxRegister_ can be edited: with
    // maxRegister_ 0x7A, columns B to F of row 7 stay read-only.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.row() * 16 + index.column() <= maxRegister_)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    // Leaving an edited cell: trimmed; empty gives "FF", a single character gets "0" in front.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole)
            return false;
        // The text is trimmed and put in upper case before the checks, so " a " becomes "0A"; text
        // longer than two characters is stored as it stands, for registerValue to refuse later.
        QString text = value.toString().trimmed().toUpper();
        if (text.isEmpty())
            text = QStringLiteral("FF");
        else if (text.size() == 1)
            text.prepend(QLatin1Char('0'));
        setText(index.row() * 16 + index.column(), text);
        return true;
    }

    QString text(int reg) const { return texts_[reg]; }
    // Emits dataChanged only when the text differs, so storing the same value again repaints
    // nothing.
    void setText(int reg, const QString& text) {
        if (texts_[reg] == text)
            return;
        texts_[reg] = text;
        const QModelIndex at = index(reg / 16, reg % 16);
        emit dataChanged(at, at);
    }
    std::optional<QColor> colour(int reg) const { return colours_[reg]; }
    // Unlike setText, this emits dataChanged on every call, even when the colour is unchanged.
    void setColour(int reg, std::optional<QColor> colour) {
        colours_[reg] = colour;
        const QModelIndex at = index(reg / 16, reg % 16);
        emit dataChanged(at, at);
    }
    int maxRegister() const { return maxRegister_; }
    // A model reset makes views read rowCount again and drops the view's current index, which
    // TfrmLongI2C::setMaxRegister restores.
    void setMaxRegister(int maxRegister) {
        beginResetModel();
        maxRegister_ = maxRegister;
        endResetModel();
    }

private:
    // Sized for every register whatever maxRegister_ is, so a smaller device keeps the texts and
    // colours of the cells it hides.
    std::array<QString, TfrmLongI2C::Registers> texts_;
    std::array<std::optional<QColor>, TfrmLongI2C::Registers> colours_;
    int maxRegister_ = TfrmLongI2C::Registers - 1;
};

namespace {
// The cell editor: two characters in upper case; starting an edit marks the device modified.
class CellDelegate : public QStyledItemDelegate {
public:
    // started runs each time an editor is created.
    CellDelegate(QObject* parent, std::function<void()> started)
        : QStyledItemDelegate(parent), started_(std::move(started)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new HexByteEdit(parent, 2, HexByteEdit::Completion::None);
        editor->setObjectName(QStringLiteral("edtCell"));
        // Called as the editor opens, so starting an edit marks the device modified even when it
        // is then cancelled with nothing changed.
        started_();
        return editor;
    }

private:
    std::function<void()> started_;
};
} // namespace

// ---- Window ---------------------------------------------------------------------------------

QColor TfrmLongI2C::moneyGreen() {
    return QColor(0xC0, 0xDC, 0xC0);
}
QColor TfrmLongI2C::windowColour() {
    return QColor(Qt::white);
}
QColor TfrmLongI2C::greyCell() {
    return QColor(0x80, 0x80, 0x80);
}
QColor TfrmLongI2C::blueCell() {
    return QColor(0x00, 0x00, 0xFF);
}

QString TfrmLongI2C::defaultCaption() {
    return QStringLiteral("User Definable Device");
}

// The order matters: initialise needs the grid, the address field and device_, since
// setMaxRegister passes the size to device_. DisplayMRU needs the recent-file actions from
// buildMenus and the names MRUList.load has read.
TfrmLongI2C::TfrmLongI2C(MainFrame* frame)
    : DeviceWindow(frame, Options{.hexKeyFilter = true, .openMaximized = true}), mainFrame_(frame) {
    setObjectName(QStringLiteral("frmLongI2C"));
    setWindowTitle(defaultCaption());
    saveFolder_ = QDir::currentPath();
    // The address callback reads DeviceAddress each time device_ calls it, so whatever
    // CheckAddress last stored is the address a transfer uses; adapter errors go to the main
    // frame's ErrorMessage.
    device_ = std::make_unique<UserDevice>(
        frame->link(), [this](TAdapterStatus status) { mainFrame_->ErrorMessage(status); },
        [this]() -> std::optional<std::uint8_t> { return DeviceAddress; });
    buildControls();
    buildMenus();
    initialise();
    MRUList.load();
    DisplayMRU();
}

// Saves the recent-file list, then deletes the tool windows still open and closes the define and
// edit-cell dialogs.
TfrmLongI2C::~TfrmLongI2C() {
    MRUList.write();
    releaseToolWindows();
    if (frmDefine)
        frmDefine->close();
    for (TfrmEditCell* dialog : editCellDialogs())
        dialog->close();
}

void TfrmLongI2C::buildControls() {
    // Makes a named push button with a tool tip, wired to a slot of this window, with the window
    // as parent until setParent or a layout moves it.
    auto button = [this](const char* name, const QString& text, const QString& hint,
                         void (TfrmLongI2C::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* addressGroup = new QGroupBox(QStringLiteral("Address (hex)"), this);
    addressGroup->setObjectName(QStringLiteral("grbAddress"));
    edtAddress = new HexByteEdit(addressGroup, 2, HexByteEdit::Completion::Reformat);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setToolTip(QStringLiteral("Enter the device write address (even number)"));
    edtAddress->setMaximumWidth(60);
    // A0 is the address the window starts with: initialise reads it from here into DeviceAddress.
    edtAddress->setText(QStringLiteral("A0"));
    // Every change of the field's value goes through edtAddressChange, which clears the lowest
    // bit.
    connect(edtAddress, &HexByteEdit::valueChanged, this, &TfrmLongI2C::edtAddressChange);
    auto* addressLayout = new QHBoxLayout(addressGroup);
    addressLayout->addWidget(edtAddress);

    btnWriteOne = button("btnWriteOne", QStringLiteral("Write"),
                         QStringLiteral("Write to one register"), &TfrmLongI2C::btnWriteOneClick);
    btnReadOne = button("btnReadOne", QStringLiteral("Read Byte"),
                        QStringLiteral("Read one register"), &TfrmLongI2C::btnReadOneClick);

    auto* createGroup = new QGroupBox(QStringLiteral("Create Control"), this);
    createGroup->setObjectName(QStringLiteral("grbCreate"));
    btnSlider = button("btnSlider", QStringLiteral("Slider"),
                       QStringLiteral("Create slider control for current register"),
                       &TfrmLongI2C::CreatefrmSliderClick);
    btnSpin = button("btnSpin", QStringLiteral("Spin"),
                     QStringLiteral("Create spin control for current register"),
                     &TfrmLongI2C::frmSpinClick);
    btnBits = button("btnBits", QStringLiteral("Bits"),
                     QStringLiteral("Create Bit Control for current register"),
                     &TfrmLongI2C::mnuBitWiseClick);
    auto* createLayout = new QHBoxLayout(createGroup);
    // The three create buttons were made with the window as parent and move into the group box
    // here before its layout takes them.
    for (QPushButton* b : {btnSlider, btnSpin, btnBits}) {
        b->setParent(createGroup);
        createLayout->addWidget(b);
    }

    chbOneAtATime = new QCheckBox(QStringLiteral("Byte Mode"), this);
    chbOneAtATime->setObjectName(QStringLiteral("chbOneAtATime"));
    chbOneAtATime->setToolTip(QStringLiteral("Send one byte per Start/Stop"));
    btnWrite = button("btnWrite", QStringLiteral("Write All"),
                      QStringLiteral("Write to all registers"), &TfrmLongI2C::btnWriteClick);
    btnRead = button("btnRead", QStringLiteral("Read All"), QStringLiteral("Read entire device"),
                     &TfrmLongI2C::btnReadClick);

    pnlRegister = new QLabel(this);
    pnlRegister->setObjectName(QStringLiteral("pnlRegister"));
    pnlRegister->setToolTip(QStringLiteral("Address and name of active register"));
    pnlRegister->setFrameShape(QFrame::Panel);
    pnlRegister->setFrameShadow(QFrame::Sunken);
    pnlRegister->setAlignment(Qt::AlignCenter);
    pnlRegister->setMinimumHeight(26);

    grid_ = new RegisterGridModel(this);
    stgMemory = new QTableView(this);
    stgMemory->setObjectName(QStringLiteral("stgMemory"));
    stgMemory->setModel(grid_);
    stgMemory->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate belongs to the view and marks the device modified whenever a cell edit starts.
    stgMemory->setItemDelegate(new CellDelegate(stgMemory, [this] { DeviceModified = true; }));
    // Typing any key over a cell starts an edit, so a value can be typed without a double-click.
    stgMemory->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    stgMemory->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    stgMemory->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgMemory->verticalHeader()->setDefaultSectionSize(24);
    stgMemory->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every move of the current cell, by mouse or keyboard, runs stgMemoryClick, which keeps
    // CurrentRow, CurrentCol and the register panel in step.
    connect(stgMemory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { stgMemoryClick(); });
    // The menu position arrives in viewport coordinates and is mapped to the screen before
    // mnuPopup opens there.
    connect(stgMemory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopup->popup(stgMemory->viewport()->mapToGlobal(at)); });

    auto* controls = new QHBoxLayout;
    controls->addWidget(addressGroup);
    controls->addWidget(btnWriteOne);
    controls->addWidget(btnReadOne);
    controls->addWidget(createGroup);
    controls->addStretch();
    controls->addWidget(chbOneAtATime);
    controls->addWidget(btnWrite);
    controls->addWidget(btnRead);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(pnlRegister);
    layout->addWidget(stgMemory, 1);
    resize(820, 560);
}

void TfrmLongI2C::buildMenus() {
    // Adds a named action to a menu and connects it to a slot of this window.
    auto item = [this](QMenu* menu, const char* name, const QString& text,
                       void (TfrmLongI2C::*slot)()) {
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    item(mnuFile, "mnuDefine", QStringLiteral("Define New Device"), &TfrmLongI2C::mnuDefineClick);
    item(mnuFile, "mnuLoad", QStringLiteral("Open Device Definition File"),
         &TfrmLongI2C::mnuLoadClick);
    item(mnuFile, "mnuSave", QStringLiteral("Save"), &TfrmLongI2C::mnuSaveClick);
    item(mnuFile, "mnuSaveAs", QStringLiteral("Save As..."), &TfrmLongI2C::mnuSaveAsClick);
    item(mnuFile, "mnuSaveASCII", QStringLiteral("Save Registers in text format"),
         &TfrmLongI2C::mnuSaveASCIIClick);
    item(mnuFile, "mnuPrint", QStringLiteral("Print Device Data"), &TfrmLongI2C::mnuPrintClick);
    mnuFile->addSeparator();
    item(mnuFile, "mnuClose", QStringLiteral("Close"), &TfrmLongI2C::mnuCloseClick);
    item(mnuFile, "mnuCloseAll", QStringLiteral("Close All"), &TfrmLongI2C::mnuCloseAllClick);
    item(mnuFile, "mnuExit", QStringLiteral("E&xit"), &TfrmLongI2C::mnuExitClick);
    // The separator before the recent files stays hidden until DisplayMRU shows the first name.
    MRUDiv = mnuFile->addSeparator();
    MRUDiv->setObjectName(QStringLiteral("MRUDiv"));
    MRUDiv->setVisible(false);
    // One hidden action per slot of mru; each passes its own index to mruClick, which looks the
    // name up in MRUList.
    for (int i = 0; i < int(mru.size()); ++i) {
        mru[i] = mnuFile->addAction(QString());
        mru[i]->setObjectName(QStringLiteral("mru%1").arg(i + 1));
        mru[i]->setVisible(false);
        connect(mru[i], &QAction::triggered, this, [this, i] { mruClick(i); });
    }

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuEditCurrentDevice", QStringLiteral("Current Device"),
         &TfrmLongI2C::mnuEditCurrentDeviceClick);
    item(mnuEdit, "mnuEditCurrentCell", QStringLiteral("Current Register"),
         &TfrmLongI2C::mnuEditCurrentCellClick);
    item(mnuEdit, "ResetGrid", QStringLiteral("Reset Grid"), &TfrmLongI2C::ResetGridClick);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    item(mnuPopup, "mnuPopupEditDevice", QStringLiteral("Edit Current Device Data"),
         &TfrmLongI2C::mnuEditCurrentDeviceClick);
    item(mnuPopup, "mnuPopupEditCell", QStringLiteral("Edit Current Register"),
         &TfrmLongI2C::mnuEditCurrentCellClick);
    item(mnuPopup, "mnuPopupSlider", QStringLiteral("Use Slider to Change Active Register"),
         &TfrmLongI2C::CreatefrmSliderClick);
    item(mnuPopup, "mnuPopupBits", QStringLiteral("Use Bit Control to Change Active Register"),
         &TfrmLongI2C::mnuBitWiseClick);
    item(mnuPopup, "mnuPopupSpin",
         QStringLiteral("Increment/Decrement Active Register Spin Control"),
         &TfrmLongI2C::frmSpinClick);
    addMergedMenu(0, mnuFile);
    addMergedMenu(EditMenuGroup, mnuEdit);
}

// Start-up, and Reset Grid: everything but the recent-file list.
void TfrmLongI2C::initialise() {
    DeviceAddress = 0;
    edtAddress->runChange(); // the address the field shows, which a save writes
    // CurrentRow and CurrentCol are 1-based, so 1 and 1 are register 0, the first cell.
    CurrentRow = 1;
    CurrentCol = 1;
    DeviceModified = false;
    DeviceFileName.clear();
    RegisterDescriptions.fill(DeviceFiles::defaultDescription());
    // The grid returns to full size before the cells are filled, so every register row exists
    // again.
    setMaxRegister(Registers - 1);
    for (int reg = 0; reg < Registers; ++reg) {
        // Every register, hidden ones included, gets the default text and loses any colour of its
        // own.
        grid_->setText(reg, DeviceFiles::defaultValue());
        grid_->setColour(reg, std::nullopt);
    }
    // Selecting register 0 also refreshes the register panel for the new descriptions.
    selectRegister(0);
}

// The rows of the 1-based layout Cells uses, header row included: MaxRegister 0x7F gives 7 + 2 =
// 9, the header plus eight register rows.
int TfrmLongI2C::RowCount() const {
    return MaxRegister / 16 + 2;
}

// Row and column are 1-based, with row 0 and column 0 as headers: Cells(3, 2) is register (2 - 1)
// * 16 + 3 - 1 = 18, and both Cells(5, 0) and Cells(0, 5) are "4". The corner and any register
// cell outside RowCount's rows are empty.
QString TfrmLongI2C::Cells(int column, int row) const {
    if (column < 1 || column > 16 || row < 1 || row >= RowCount())
        return row == 0 && column >= 1 && column <= 16
                   ? QString::number(column - 1, 16).toUpper()
                   : (column == 0 && row >= 1 ? QString::number(row - 1, 16).toUpper() : QString());
    return grid_->text((row - 1) * 16 + column - 1);
}

QString TfrmLongI2C::cellOf(int reg) const {
    return grid_->text(reg);
}

void TfrmLongI2C::setCellOf(int reg, const QString& text) {
    grid_->setText(reg, text);
}

std::optional<QColor> TfrmLongI2C::cellColour(int reg) const {
    return grid_->colour(reg);
}

void TfrmLongI2C::setCellColour(int reg, std::optional<QColor> colour) {
    grid_->setColour(reg, colour);
}

void TfrmLongI2C::setMaxRegister(int maxRegister) {
    // Clamped into the grid: -5 becomes 0, and anything past the last register becomes Registers -
    // 1.
    MaxRegister = std::clamp(maxRegister, 0, Registers - 1);
    // Read before the reset below, which drops the view's current index.
    const int reg = CurrentRegister();
    grid_->setMaxRegister(MaxRegister);
    device_->setMaxRegister(MaxRegister);
    // The selection stays on its cell when the grid still has it.
    if (reg / 16 < grid_->rowCount())
        stgMemory->setCurrentIndex(grid_->index(reg / 16, reg % 16));
}

void TfrmLongI2C::selectRegister(int reg) {
    // Out-of-range numbers are clamped first, so -1 selects register 0.
    reg = std::clamp(reg, 0, Registers - 1);
    const QModelIndex index = grid_->index(reg / 16, reg % 16);
    // A cell that exists and is not yet current only needs the view moved there. An index that is
    // already current emits no currentChanged, so that case falls through to the direct update
    // below.
    if (index.isValid() && stgMemory->currentIndex() != index) {
        stgMemory->setCurrentIndex(index); // runs stgMemoryClick
        return;
    }
    // A register whose cell the grid does not have now (a tool window's register after the
    // device became smaller) is selected all the same, as "Invalid Register selection": no other
    // register takes its place.
    CurrentRow = reg / 16 + 1;
    CurrentCol = reg % 16 + 1;
    showRegister();
}

void TfrmLongI2C::stgMemoryClick() {
    // After a model reset the current index can be invalid; CurrentRow and CurrentCol then keep
    // their register, which showRegister may report as invalid.
    const QModelIndex current = stgMemory->currentIndex();
    if (current.isValid()) {
        CurrentRow = current.row() + 1;
        CurrentCol = current.column() + 1;
    }
    showRegister();
}

void TfrmLongI2C::showRegister() {
    // Register 0x23 described as "Gain" shows as "0x" + hexByte(0x23) + ": Gain"; a register past
    // MaxRegister shows only the invalid notice.
    const int reg = CurrentRegister();
    if (reg > MaxRegister)
        pnlRegister->setText(QStringLiteral("Invalid Register selection"));
    else
        pnlRegister->setText(QStringLiteral("0x") + hexByte(reg) + QStringLiteral(": ") +
                             RegisterDescriptions[reg]);
}

// Maximises the sub-window holding this form again whenever it is not maximised.
void TfrmLongI2C::FormActivate() {
    if (QMdiSubWindow* sub = subWindow(); sub && !sub->isMaximized())
        sub->showMaximized();
}

// The text goes to the main frame's message area, wrapped by panelHtml with the red colour name.
void TfrmLongI2C::showRed(const QString& text) {
    mainFrame_->setMessage(QString::fromStdString(panelHtml("clRed", text.toStdString())));
}

// ---- Address --------------------------------------------------------------------------------

void TfrmLongI2C::edtAddressChange(std::uint32_t value) {
    // The lowest bit is cleared and the field is rewritten, so typing A1 leaves A0 in both
    // DeviceAddress and the field.
    DeviceAddress = static_cast<std::uint8_t>(value & 0xFE);
    edtAddress->setValue(DeviceAddress);
}

// The field takes the text, then runChange runs so that DeviceAddress follows it.
void TfrmLongI2C::setAddressText(const QString& text) {
    edtAddress->setTextDetached(text);
    edtAddress->runChange();
}

bool TfrmLongI2C::CheckAddress() {
    // Fewer than two characters is refused with a red message; a text value() cannot read is
    // refused without one.
    if (edtAddress->text().size() < 2) {
        showRed(QStringLiteral("Invalid address"));
        return false;
    }
    const auto value = edtAddress->value();
    if (!value)
        return false;
    // Same rule as edtAddressChange: the lowest bit is cleared and written back, so every transfer
    // after this check uses an even address.
    DeviceAddress = static_cast<std::uint8_t>(*value & 0xFE);
    edtAddress->setValue(DeviceAddress);
    return true;
}

// ---- Transfers ------------------------------------------------------------------------------

std::optional<std::uint8_t> TfrmLongI2C::registerValue(int reg, QWidget* parent) {
    // A cell counts as a register value only when it holds exactly two hex characters; anything
    // else shows a conversion error over parent and gives nullopt.
    const QString text = grid_->text(reg);
    const auto value = text.size() == 2 ? parseHex(text) : std::nullopt;
    if (!value) {
        dialogs().error(parent, conversionErrorText(text));
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

// Collects registers 0 to MaxRegister in order, so MaxRegister 0x7F gives 128 bytes; the first
// cell that is no value stops the collection, and the callers then write nothing.
std::optional<std::vector<std::uint8_t>> TfrmLongI2C::cellValues() {
    std::vector<std::uint8_t> values;
    for (int reg = 0; reg <= MaxRegister; ++reg) {
        const auto value = registerValue(reg, this);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

void TfrmLongI2C::btnWriteOneClick() {
    const int reg = CurrentRegister();
    // A current register past MaxRegister, possible after the device became smaller, is refused
    // before the address is looked at.
    if (reg > MaxRegister) {
        const QString text = QStringLiteral("Invalid register ... no write performed");
        showRed(text);
        dialogs().inform(this, text);
        return;
    }
    if (!CheckAddress())
        return;
    const auto value = registerValue(reg, this);
    if (!value)
        return;
    // The window is disabled for the transfer so that no click can start another one meanwhile,
    // and it is enabled again afterwards.
    setEnabled(false);
    device_->writeOne(static_cast<std::uint8_t>(reg), *value);
    setEnabled(true);
}

void TfrmLongI2C::btnReadOneClick() {
    // The device counts as modified as soon as a read is asked for, even when the register or
    // address is then refused.
    DeviceModified = true;
    const int reg = CurrentRegister();
    if (reg > MaxRegister) {
        const QString text = QStringLiteral("Invalid device register ... no read performed");
        dialogs().inform(this, text);
        showRed(text);
        return;
    }
    if (!CheckAddress())
        return;
    std::optional<std::uint8_t> value;
    // value is filled only by a successful read; otherwise it stays nullopt and the cell keeps its
    // text.
    device_->readOne(static_cast<std::uint8_t>(reg), value);
    if (value)
        grid_->setText(reg, hexByte(*value));
}

void TfrmLongI2C::btnReadClick() {
    // The Byte Mode box chooses register-by-register transfers, one byte per Start/Stop as its
    // hint says, over the single whole-device transfer.
    if (chbOneAtATime->isChecked())
        ReadOneByteAtATime();
    else
        ReadAllBytes();
}

void TfrmLongI2C::btnWriteClick() {
    if (chbOneAtATime->isChecked())
        WriteOneByteAtATime();
    else
        WriteAllBytes();
}

void TfrmLongI2C::ReadAllBytes() {
    DeviceModified = true;
    if (!CheckAddress())
        return;
    setEnabled(false);
    std::vector<std::uint8_t> values;
    device_->readAll(values);
    // Only as many cells are updated as values came back, so a read that returned nothing leaves
    // the grid as it was.
    for (std::size_t reg = 0; reg < values.size(); ++reg)
        grid_->setText(int(reg), hexByte(values[reg]));
    setEnabled(true);
}

void TfrmLongI2C::ReadOneByteAtATime() {
    DeviceModified = true;
    if (!CheckAddress())
        return;
    // The callback writes each register's value into its cell.
    device_->readEach([this](int reg, std::uint8_t value) { grid_->setText(reg, hexByte(value)); });
}

void TfrmLongI2C::WriteAllBytes() {
    // Unlike ReadAllBytes, this disables the window before the address check, and every path
    // enables it again.
    setEnabled(false);
    if (CheckAddress())
        if (const auto values = cellValues())
            device_->writeAll(*values);
    setEnabled(true);
}

void TfrmLongI2C::WriteOneByteAtATime() {
    // Here the window stays enabled throughout.
    if (!CheckAddress())
        return;
    if (const auto values = cellValues())
        device_->writeEach(*values);
}

// Returns nullopt when nothing was sent because the register or address was refused; otherwise it
// returns the status writeOne gave. substitute is passed on to writeOne as it stands.
std::optional<TAdapterStatus> TfrmLongI2C::writeCurrentRegister(std::uint8_t value,
                                                                TAdapterStatus substitute) {
    const int reg = CurrentRegister();
    if (reg > MaxRegister) {
        const QString text = QStringLiteral("Invalid register ... no write performed");
        showRed(text);
        dialogs().inform(this, text);
        return std::nullopt;
    }
    // The address the field shows, as the other transfers take it (DeviceAddress alone may
    // still be the 00 of the start, the general call address).
    if (!CheckAddress())
        return std::nullopt;
    setEnabled(false);
    const TAdapterStatus status =
        device_->writeOne(static_cast<std::uint8_t>(reg), value, substitute);
    setEnabled(true);
    return status;
}

// ---- Tool windows ---------------------------------------------------------------------------

template <class Tool> void TfrmLongI2C::openToolWindow(const char* baseName) {
    // Tool windows are made only for a register the device has.
    const int reg = CurrentRegister();
    if (reg > MaxRegister) {
        dialogs().inform(this, QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    auto* tool = new Tool(*this, mainFrame_);
    // One counter serves all three kinds: the first tool opened takes the plain base name, and
    // every later one gets the counter, such as "frmBits_1" for a bit tool opened second.
    const int number = toolNumber_++;
    tool->setObjectName(number == 0
                            ? QString::fromLatin1(baseName)
                            : QStringLiteral("%1_%2").arg(QLatin1String(baseName)).arg(number));
    tool->setWindowTitle(QStringLiteral("0x") + hexByte(reg));
    tool->setRegisterName(RegisterDescriptions[reg]);
    // Kept as a QPointer, so a tool deleted elsewhere drops out of toolWindows.
    tools_.append(tool);
    tool->start();
}

void TfrmLongI2C::CreatefrmSliderClick() {
    openToolWindow<TfrmSlider>("frmSlider");
}

void TfrmLongI2C::mnuBitWiseClick() {
    openToolWindow<TfrmBits>("frmBits");
}

void TfrmLongI2C::frmSpinClick() {
    openToolWindow<TfrmSpin>("frmSpin");
}

QList<QWidget*> TfrmLongI2C::toolWindows() const {
    // Tools already destroyed are left out.
    QList<QWidget*> open;
    for (const QPointer<QWidget>& tool : tools_)
        if (tool)
            open.append(tool.data());
    return open;
}

void TfrmLongI2C::releaseToolWindows() {
    // The list is copied and cleared before any tool is closed, so tools_ holds no entry for a
    // tool being deleted.
    const QList<QWidget*> open = toolWindows();
    tools_.clear();
    for (QWidget* tool : open) {
        tool->close();
        delete tool;
    }
}

// ---- Reset, dialogs -------------------------------------------------------------------------

void TfrmLongI2C::ResetGridClick() {
    // Any answer but Yes leaves the grid and the tools untouched.
    if (dialogs().ask(this, QStringLiteral("Are you sure you want to reset the grid?"),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The tools go first, since they were made for registers whose values and descriptions
    // initialise resets.
    releaseToolWindows();
    initialise();
    setCaption(QStringLiteral("Unknown Device"));
}

// Both menus and each of their actions are switched.
void TfrmLongI2C::setFileAndEditEnabled(bool enabled) {
    mnuFile->setEnabled(enabled);
    mnuEdit->setEnabled(enabled);
    for (QAction* action : mnuFile->actions())
        action->setEnabled(enabled);
    for (QAction* action : mnuEdit->actions())
        action->setEnabled(enabled);
}

// going is a dialog that is closing, so it no longer counts. File and Edit stay locked while the
// define dialog exists and is editing, or while any edit-cell dialog other than going is open;
// when the only edit-cell dialog is the one closing, they unlock.
void TfrmLongI2C::updateMenuLock(const QObject* going) {
    bool locked = frmDefine && frmDefine.data() != going && frmDefine->editing();
    for (TfrmEditCell* dialog : editCellDialogs())
        locked = locked || dialog != going;
    setFileAndEditEnabled(!locked);
}

void TfrmLongI2C::mnuDefineClick() {
    TfrmDefine::defineNew(*this);
}

void TfrmLongI2C::mnuEditCurrentDeviceClick() {
    TfrmDefine::editCurrent(*this);
}

void TfrmLongI2C::mnuEditCurrentCellClick() {
    // Only a defined register opens an edit-cell dialog.
    if (CurrentRegister() > MaxRegister) {
        dialogs().inform(this, QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    TfrmEditCell::open(*this, CurrentRegister());
}

// ---- Files ----------------------------------------------------------------------------------

DeviceFiles::Device TfrmLongI2C::device() const {
    // The snapshot used for saving, text output and printing: the address is hexByte of
    // DeviceAddress, the name is the window title, and every register's text and description is
    // included, those past MaxRegister too.
    DeviceFiles::Device device;
    device.address = hexByte(DeviceAddress);
    device.maxRegister = MaxRegister;
    device.name = windowTitle();
    for (int reg = 0; reg < Registers; ++reg) {
        device.values[reg] = grid_->text(reg);
        device.descriptions[reg] = RegisterDescriptions[reg];
    }
    return device;
}

// Shows one action per name and never hides any, so a slot left over from a longer list stays
// visible until mruClick hides it; the caption escapes "&", and the data keeps the plain name.
void TfrmLongI2C::DisplayMRU() {
    const QStringList& names = MRUList.names();
    for (int i = 0; i < int(mru.size()); ++i) {
        if (i < names.size()) {
            mru[i]->setText(menuCaption(names[i]));
            mru[i]->setData(names[i]);
            mru[i]->setVisible(true);
        }
    }
    // The separator follows the first slot, which is visible once any name has been shown.
    MRUDiv->setVisible(mru[0]->isVisible());
}

void TfrmLongI2C::UpdateMRU(const QString& name) {
    MRUList.update(name);
    DisplayMRU();
}

// Returns false only when the user chose to save and the save did not happen; answering No lets
// the open go ahead and drops the changes. Tool windows are released here only after a save.
bool TfrmLongI2C::settleBeforeOpen() {
    if (!DeviceModified)
        return true;
    if (dialogs().ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return true;
    if (!save())
        return false; // the device stays as it is
    releaseToolWindows();
    return true;
}

// The address text comes first, then the size, so setMaxRegister has reset the grid before the
// cells are filled.
void TfrmLongI2C::applyDevice(const DeviceFiles::Device& device, bool colourCells) {
    setAddressText(device.address.left(2));
    setMaxRegister(device.maxRegister);
    setCaption(device.name);
    for (int reg = 0; reg < Registers; ++reg) {
        // Registers up to MaxRegister take the file's text and description; the rest are emptied
        // and get the default description.
        if (reg <= MaxRegister) {
            grid_->setText(reg, device.values[reg]);
            RegisterDescriptions[reg] = device.descriptions[reg];
        } else {
            grid_->setText(reg, QString());
            RegisterDescriptions[reg] = DeviceFiles::defaultDescription();
        }
        // With colourCells the defined cells get the window colour and the others blue; without
        // it, cell colours stay as they were.
        if (colourCells)
            grid_->setColour(reg, reg <= MaxRegister ? windowColour() : blueCell());
    }
    // Refreshes CurrentRow, CurrentCol and the register panel from the grid's current cell.
    stgMemoryClick();
}

// recent is true for a file picked from the recent-file menu; it decides both the file-name
// caption and whether the cells are coloured.
bool TfrmLongI2C::openFile(const QString& name, bool recent) {
    const DeviceFiles::ReadResult read = DeviceFiles::loadDefinition(name);
    if (!read.ok) {
        dialogs().error(this, read.error);
        return false;
    }
    if (!recent)
        setCaption(QFileInfo(name).fileName());
    applyDevice(read.device, recent);
    // A file read correctly moves to the recent list, becomes the file Save writes to, and leaves
    // the device unmodified.
    UpdateMRU(name);
    DeviceFileName = name;
    DeviceModified = false;
    return true;
}

void TfrmLongI2C::mnuLoadClick() {
    if (!settleBeforeOpen())
        return;
    mainFrame_->ResetWarning();
    FileDialogSpec spec;
    spec.title = QStringLiteral("Open Defined Device");
    spec.filter = DefinitionFilter;
    spec.defaultExt = QStringLiteral("def");
    spec.fileMustExist = true;
    const FileDialogResult chosen = dialogs().openFile(this, spec);
    if (!chosen.accepted())
        return;
    openFile(chosen.fileName, false);
}

// index is the action's slot; a slot past the current names does nothing.
void TfrmLongI2C::mruClick(int index) {
    if (index < 0 || index >= MRUList.names().size())
        return;
    const QString name = MRUList.names()[index];
    // A missing file leaves the device as it is. Its name leaves the list, and the slot it vacates
    // is hidden because DisplayMRU only ever shows slots: four names less one gives three, so slot
    // 3 is hidden.
    if (!QFileInfo::exists(name)) {
        dialogs().inform(this, QStringLiteral("File does not exist"));
        MRUList.remove(name);
        if (MRUList.names().size() < int(mru.size()))
            mru[MRUList.names().size()]->setVisible(false);
        DisplayMRU();
        return;
    }
    // Pending changes are settled only for a file that exists.
    if (!settleBeforeOpen())
        return;
    mainFrame_->ResetWarning();
    openFile(name, true);
}

// On success the path goes to the recent list and the device counts as saved; DeviceFileName is
// left as it is.
bool TfrmLongI2C::writeDefinition(const QString& path, DeviceFiles::SaveKind kind) {
    const SafeFile::Outcome saved = DeviceFiles::saveDefinition(path, device(), kind);
    if (!saved.ok) {
        dialogs().error(this, saved.message);
        return false;
    }
    UpdateMRU(path);
    DeviceModified = false;
    return true;
}

bool TfrmLongI2C::save() {
    // A device never opened from a file has no file yet, so Save asks for a name.
    if (DeviceFileName.isEmpty())
        return saveAs();
    return writeDefinition(DeviceFileName, DeviceFiles::SaveKind::Update);
}

// Cancelling the dialog gives false, which settleBeforeOpen and FormCloseQuery treat as not saved.
bool TfrmLongI2C::saveAs() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save Device Information");
    spec.filter = DefinitionFilter;
    spec.defaultExt = QStringLiteral("def");
    spec.initialDir = saveFolder_;
    spec.overwritePrompt = true;
    const FileDialogResult chosen = dialogs().saveFile(this, spec);
    if (!chosen.accepted())
        return false;
    // The device keeps the file it was opened from: a later Save writes there.
    return writeDefinition(chosen.fileName, DeviceFiles::SaveKind::Replace);
}

void TfrmLongI2C::mnuSaveClick() {
    save();
}

void TfrmLongI2C::mnuSaveAsClick() {
    saveAs();
}

// Writes the register texts as a text file through DeviceFiles; cancelling the dialog does
// nothing, and a failure shows its message.
void TfrmLongI2C::mnuSaveASCIIClick() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save Register Data in Text Format");
    spec.filter = TextFilter;
    spec.defaultExt = QStringLiteral("txt");
    spec.initialDir = saveFolder_;
    spec.overwritePrompt = true;
    const FileDialogResult chosen = dialogs().saveFile(this, spec);
    if (!chosen.accepted())
        return;
    const SafeFile::Outcome saved = DeviceFiles::saveRegisterText(chosen.fileName, device());
    if (!saved.ok)
        dialogs().error(this, saved.message);
}

// Prints DeviceFiles' lines for the device in a fixed-pitch font, one per line spacing, and starts
// a new page when a line's descent would pass the page height. With ascent 12, descent 3, spacing
// 16 and height 100, lines go at 12, 28, 44, 60, 76 and 92; the next, at 108, moves to a new page
// at 12.
void TfrmLongI2C::printDevice(QPagedPaintDevice& printer) const {
    QPainter painter(&printer);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = printer.height();
    int y = metrics.ascent();
    for (const QString& line : DeviceFiles::printLines(device())) {
        if (y + metrics.descent() > pageHeight) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
}

// Prints only when the print dialog is accepted.
void TfrmLongI2C::mnuPrintClick() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialogs().exec(&dialog) != QDialog::Accepted)
        return;
    printDevice(printer);
}

// ---- Closing --------------------------------------------------------------------------------

bool TfrmLongI2C::FormCloseQuery() {
    // Returns false to keep the window open only when the user wants to save and save() fails or
    // is cancelled; answering No closes without saving.
    if (DeviceModified) {
        if (askInFront(QStringLiteral("Would you like to save this device?"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            !save())
            return false; // the save was cancelled or failed: the device stays open
    }
    // Tool windows are deleted and the define and edit-cell dialogs closed before the window goes.
    releaseToolWindows();
    if (frmDefine)
        frmDefine->close();
    for (TfrmEditCell* dialog : editCellDialogs())
        dialog->close();
    // Cleared so that nothing after this asks to save again.
    DeviceModified = false;
    return true;
}

void TfrmLongI2C::mnuCloseClick() {
    closeWindow();
}

void TfrmLongI2C::mnuCloseAllClick() {
    mainFrame_->fileCloseAll();
}

void TfrmLongI2C::mnuExitClick() {
    mainFrame_->fileExit();
}

} // namespace kelmora
