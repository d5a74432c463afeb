/*
 * Builds the SPI configuration dialog and the rebuildable radio group it uses. On its first show
 * the dialog reads the adapter's configuration byte, picks the clock list by the frame's
 * FirmwareRevision and checks the matching clock and mode. OK sends the mode frame, then the clock
 * frame, and writes status bar panels 5 and 6. Every close goes through release, which raises the
 * flag that closeEvent needs to accept. Because the dialog deletes itself on close, the next
 * opening builds it and reads the adapter again.
 */
#include "shell/SPI_Config.h"

#include "link/Frames.h"
#include "link/StatusTexts.h"
#include "link/Transaction.h"
#include "shell/Main.h"
#include "ui/frame/FrameSteps.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pardune {

QPointer<TfrmConfig> frmConfig;

namespace {
// Codes 0 to 3 in list order, so here an item's index equals its code; FormShow relies on that
// when it takes `configuration & 3` as the index.
const std::vector<ClockItem> clocksUpTo80{
    {"4 MHz", 0, "4 MHz"},
    {"1 MHz", 1, "1 MHz"},
    {"250 kHz", 2, "250 KHz"},
    {"125 kHz", 3, "125 KHz"},
};
// "6 MHz" comes first with code 4, so index and code differ: 1 MHz has code 1 but index 2.
// FormShow therefore searches this list by code.
const std::vector<ClockItem> clocksAbove80{
    {"6 MHz", 4, "6 MHz"},     {"4 MHz", 0, "4 MHz"},     {"1 MHz", 1, "1 MHz"},
    {"250 kHz", 2, "250 KHz"}, {"125 kHz", 3, "125 KHz"},
};

// Captions in list order, so the button ids that setItems gives match the indices into clocks_.
QStringList captions(const std::vector<ClockItem>& clocks) {
    QStringList list;
    for (const ClockItem& clock : clocks)
        list << QLatin1String(clock.caption);
    return list;
}

// Wraps the text in the status bar's panel markup for the named colour, converting through
// std::string for panelHtml.
QString html(const char* colour, const QString& text) {
    return QString::fromStdString(panelHtml(colour, text.toStdString()));
}
} // namespace

// Revision 80 still gets the four-item list; 81 and above get five.
const std::vector<ClockItem>& clockItems(std::uint8_t firmwareRevision) {
    return firmwareRevision > 80 ? clocksAbove80 : clocksUpTo80;
}

// Index i describes mode i: FormShow checks the item found in bits 2 and 3 of the configuration
// byte, and OK sends the checked index as the mode.
const QStringList& modeItems() {
    static const QStringList items{
        QStringLiteral("<B>Mode 0:</B> SCLK is low when idle.<BR>Data is sampled on the rising "
                       "edge of the clock and changes on the falling edge. "),
        QStringLiteral("<B>Mode 1:</B> SCLK is low when idle.<BR>Data is sampled on the falling "
                       "edge of the clock and changes on the rising edge."),
        QStringLiteral("<B>Mode 2:</B> SCLK is high when idle.<BR>Data is sampled on the falling "
                       "edge of the clock and changes on the rising edge."),
        QStringLiteral("<B>Mode 3:</B> SCLK is high when idle.<BR>Data is sampled on the rising "
                       "edge of the clock and changes on the falling edge."),
    };
    return items;
}

// The outer layout has no margins, so the group box fills the widget. buttons_ belongs to the
// widget, so it outlives every setItems.
RadioItems::RadioItems(const char* name, const QString& caption, QWidget* parent)
    : QWidget(parent), name_(QLatin1String(name)) {
    setObjectName(name_);
    box_ = new QGroupBox(caption, this);
    grid_ = new QGridLayout(box_);
    buttons_ = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
}

// Old buttons are removed from the group and deleted first, then the grid is emptied and each
// item's remaining widget deleted. New buttons start unchecked, so nothing is selected until
// setItemIndex. Ids equal indices; row = i / columns and column = i % columns, so five clocks in
// five columns share row 0, while the four modes in one column take rows 0 to 3.
void RadioItems::setItems(const QStringList& items, int columns, bool html) {
    const QList<QAbstractButton*> old = buttons_->buttons();
    for (QAbstractButton* button : old) {
        buttons_->removeButton(button);
        delete button;
    }
    while (QLayoutItem* left = grid_->takeAt(0)) {
        delete left->widget();
        delete left;
    }
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        // In HTML mode the button itself has no text; the rich-text label next to it shows the
        // item.
        auto* button = new QRadioButton(html ? QString() : items[i], box_);
        button->setObjectName(QStringLiteral("%1Item%2").arg(name_).arg(i));
        buttons_->addButton(button, i);
        const int row = i / columns;
        const int column = i % columns;
        if (html) {
            // The caption beside the button, as formatted text; a click on it selects the item.
            auto* line = new QWidget(box_);
            auto* inner = new QHBoxLayout(line);
            inner->setContentsMargins(0, 0, 0, 0);
            // The button moves into the line container, which is what sits in the grid.
            button->setParent(line);
            auto* label = new QLabel(items[i], line);
            label->setTextFormat(Qt::RichText);
            label->setWordWrap(true);
            label->setBuddy(button);
            inner->addWidget(button, 0, Qt::AlignTop);
            inner->addWidget(label, 1);
            grid_->addWidget(line, row, column);
        } else {
            grid_->addWidget(button, row, column);
        }
    }
}

int RadioItems::itemIndex() const {
    return buttons_->checkedId();
}

// Checking from code emits no clicked signal. An index with no button clears the selection
// instead.
void RadioItems::setItemIndex(int index) {
    if (QRadioButton* button = item(index)) {
        button->setChecked(true);
        return;
    }
    // No item: none selected.
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

// qobject_cast of a missing id gives null, so an index out of range yields null.
QRadioButton* RadioItems::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

// Unlike setItemIndex, this emits clicked, as a user's click would.
void RadioItems::click(int index) {
    if (QRadioButton* button = item(index))
        button->click();
}

// Designed state: the four-item clock list in five columns with 1 MHz (index 1) checked, and mode
// 0. WA_DeleteOnClose destroys the dialog on every accepted close.
TfrmConfig::TfrmConfig(TfrmMain& frame, QWidget* parent) : QDialog(parent), main_(frame) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("SPI Configuration"));
    setAttribute(Qt::WA_DeleteOnClose);
    // No title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    rdgFrequency = new RadioItems("rdgFrequency", QStringLiteral("Frequency"), this);
    // Kept in step with the buttons so OK can map the checked index back to a clock code.
    clocks_ = clocksUpTo80;
    rdgFrequency->setItems(captions(clocks_), 5);
    rdgFrequency->setItemIndex(1);
    grbSPI_Mode = new RadioItems("grbSPI_Mode", QStringLiteral("SPI Mode"), this);
    grbSPI_Mode->setItems(modeItems(), 1, true);
    grbSPI_Mode->setItemIndex(0);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmConfig::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmConfig::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rdgFrequency);
    layout->addWidget(grbSPI_Mode);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

TfrmConfig::~TfrmConfig() = default; // FormDestroy: frmConfig empties itself

// shown_ makes centring and the adapter read happen on the first show only, not each time the
// dialog is shown again.
void TfrmConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    centreOnScreen(this);
    FormShow();
}

// With no adapter the designed lists and selections stay. One reply byte is asked for and one
// used.
void TfrmConfig::FormShow() {
    AdapterLink& link = main_.link();
    if (link.deviceCount() == 0)
        return;
    std::vector<std::uint8_t> reply;
    // The configuration byte must come; without it the designed lists stay.
    if (adapterQuery(link, Frame::command(Cmd::SpiGetConfig), 1, 1, reply) !=
        AdapterAnswer::Complete)
        return;
    const std::uint8_t configuration = reply[0];
    const std::uint8_t revision = main_.FirmwareRevision;
    clocks_ = clockItems(revision);
    // As many columns as items, so the clocks stay on one row.
    rdgFrequency->setItems(captions(clocks_), static_cast<int>(clocks_.size()));
    int selected = -1;
    // Worked examples for revision 90. Configuration 0x10: bits 0x10 gives code 4, so index 0, "6
    // MHz". Configuration 0x06: bits 0x02 gives 250 kHz at index 3, and mode (0x06 & 0x0C) >> 2 =
    // 1. Configuration 0x11: bits 0x11 matches no case, selected stays -1 and no clock is checked.
    const std::uint8_t bits = configuration & 0x13;
    if (revision <= 80) {
        selected = configuration & 3;
    } else if (bits <= 3 || bits == 0x10) {
        const std::uint8_t code = bits == 0x10 ? 4 : bits;
        for (std::size_t i = 0; i < clocks_.size(); ++i)
            if (clocks_[i].code == code)
                selected = static_cast<int>(i);
    }
    rdgFrequency->setItemIndex(selected);
    // The mask and shift always give 0 to 3, so a mode item is always checked.
    grbSPI_Mode->setItemIndex((configuration & 0x0C) >> 2);
}

void TfrmConfig::btnOKClick() {
    AdapterLink& link = main_.link();
    // Clamped to 0 in case no mode item is checked.
    const int mode = std::max(grbSPI_Mode->itemIndex(), 0);
    const TAdapterFrame modeFrame = Frame::spiSetMode(static_cast<std::uint8_t>(mode));
    // When the mode write returns 0, the dialog closes without sending the clock or touching
    // either panel.
    if (link.BulkWrite(static_cast<std::uint32_t>(modeFrame.size()), modeFrame.data()) == 0) {
        release();
        return;
    }
    // Without a clock item selected only the mode is set; ClockPanel stays as it was.
    const int clock = rdgFrequency->itemIndex();
    if (clock >= 0 && static_cast<std::size_t>(clock) < clocks_.size()) {
        const ClockItem& item = clocks_[static_cast<std::size_t>(clock)];
        const TAdapterFrame clockFrame = Frame::spiSetClock(item.code);
        link.BulkWrite(static_cast<std::uint32_t>(clockFrame.size()), clockFrame.data());
        main_.pnlStatusBar->setPanelText(TfrmMain::ClockPanel,
                                         html("clBlue", QLatin1String(item.panelText)));
    }
    // The mode panel is written whether or not a clock was sent; refresh follows both writes so
    // the bar shows them together.
    main_.pnlStatusBar->setPanelText(TfrmMain::ModePanel,
                                     html("clBlue", QStringLiteral("MODE %1").arg(mode)));
    main_.pnlStatusBar->refresh();
    release();
}

void TfrmConfig::btnCancelClick() {
    release();
}

// The flag must be set before close() so closeEvent accepts; the accepted close then deletes the
// dialog.
void TfrmConfig::release() {
    releasing_ = true;
    close();
}

void TfrmConfig::closeEvent(QCloseEvent* event) {
    // Only OK and Cancel close the dialog.
    if (releasing_)
        event->accept();
    else
        event->ignore();
}

} // namespace pardune
