/*
 * Builds a register window from a RegisterRowsWindow description. Pages are either tabs or the
 * panel itself, each holds columns of groups, and a group holds one row per register with a hex
 * field, bit boxes or two-bit lists, and optional buttons. Rows are found by register number in
 * rows_ and specs_. Every group button, row reader and writer, Read All and Write All ends in read
 * or write, which send up to two register runs as one io_ operation. io_ asks address() for the
 * chip's address, and the bytes of each run are held in the device_ map when the window has one.
 */
#include "panels/expanders/RegisterRowsPanel.h"

#include "devices/TransferChain.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/RegisterRow.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

RegisterRowsPanel::RegisterRowsPanel(MainFrame* frame, const RegisterRowsWindow& window)
    : DeviceWindow(frame, {.hexKeyFilter = true, .openMaximized = window.openMaximized}),
      data_(window), io_(frame->registerIo([this] { return address(); })) {
    // device_ exists only when the description lists registers; hold does nothing without it.
    if (!window.registers.empty())
        device_.emplace(RegisterMap{.registers = window.registers});
    setCaption(QString::fromUtf8(window.caption));
    autoWrite = new AutoWriteBox(this);
    autoWrite->setObjectName(QString::fromUtf8(window.autoWriteName));

    // Without tabs there is one page, and the panel itself carries it.
    const int pages = window.pages.empty() ? 1 : int(window.pages.size());
    QBoxLayout* root = nullptr;
    std::vector<QWidget*> pageWidgets;
    if (window.controlsLeft)
        root = new QHBoxLayout(this);
    else
        root = new QVBoxLayout(this);
    if (window.pages.empty()) {
        pageWidgets.push_back(this);
    } else {
        pagRegisters = new QTabWidget(this);
        pagRegisters->setObjectName(QStringLiteral("pagRegisters"));
        for (const char* caption : window.pages) {
            auto* page = new QWidget(pagRegisters);
            pagRegisters->addTab(page, QString::fromUtf8(caption));
            pageWidgets.push_back(page);
        }
    }
    root->setContentsMargins(4, 4, 4, 4);
    // columns_[page][column] is what column() indexes when a group names its page and column.
    for (int p = 0; p < pages; ++p) {
        auto* line = new QHBoxLayout;
        std::vector<QVBoxLayout*> columns;
        for (int c = 0; c < window.columns; ++c) {
            auto* column = new QVBoxLayout;
            line->addLayout(column);
            columns.push_back(column);
        }
        line->addStretch(1);
        if (window.pages.empty()) {
            root->addLayout(line);
        } else {
            auto* pageLayout = new QVBoxLayout(pageWidgets[static_cast<std::size_t>(p)]);
            pageLayout->addLayout(line);
            pageLayout->addStretch(1);
        }
        columns_.push_back(columns);
    }

    // Every group is added first, so that alignColumns below sees every bit group in boxGroups_.
    for (const GroupSpec& group : window.groups)
        addGroup(group);
    // The bits line up from group to group.
    BitBoxGroup::alignColumns(boxGroups_);
    // The stretch goes below the last group so the groups stay at the top of each column.
    for (auto& columns : columns_)
        for (QVBoxLayout* column : columns)
            column->addStretch(1);

    // The window's own controls: below the groups, or in a column left of the pages.
    auto* readAll = new QPushButton(QStringLiteral("Read All"), this);
    readAll->setObjectName(QStringLiteral("btnReadAll"));
    auto* writeAll = new QPushButton(QStringLiteral("Write All"), this);
    writeAll->setObjectName(QStringLiteral("btnWriteAll"));
    connect(readAll, &QPushButton::clicked, this, &RegisterRowsPanel::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &RegisterRowsPanel::btnWriteAllClick);
    QWidget* addressControl = nullptr;
    if (window.fixedAddress) {
        lblAddress = new QLabel(QString::fromUtf8(window.fixedAddress), this);
        lblAddress->setObjectName(QStringLiteral("lblAddress"));
        addressControl = lblAddress;
    } else {
        cmbAddress = new AddressSelector(this, window.addresses);
        cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
        cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
        // With selectsFirst, the first address is chosen and stored in deviceAddress; text that
        // does not parse stores 0.
        if (window.selectsFirst) {
            cmbAddress->select(0);
            if (window.deviceAddress)
                *window.deviceAddress = addressFromText(cmbAddress->currentText()).value_or(0);
        }
        // Each choice is stored in deviceAddress, which address() reads at every transfer. Without
        // that pointer the choice is not kept.
        connect(cmbAddress, &AddressSelector::addressChosen, this, [this](std::uint8_t value, int) {
            if (data_.deviceAddress)
                *data_.deviceAddress = value;
        });
        addressControl = cmbAddress;
    }
    if (!window.controlsLeft) {
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(readAll);
        bottom->addWidget(writeAll);
        bottom->addWidget(autoWrite);
        bottom->addStretch(1);
        if (window.addressGroup) {
            auto* group = new QGroupBox(QStringLiteral("Device Address"), this);
            auto* line = new QHBoxLayout(group);
            // The control moves into the group box so it is drawn inside it.
            addressControl->setParent(group);
            line->addWidget(addressControl);
            bottom->addWidget(group);
        } else {
            bottom->addWidget(new QLabel(QStringLiteral("Device Address"), this));
            bottom->addWidget(addressControl);
        }
        if (pagRegisters)
            root->addWidget(pagRegisters, 1);
        root->addLayout(bottom);
        // Without tabs this stretch keeps the groups and the bottom row at the top.
        if (!pagRegisters)
            root->addStretch(1);
        controls_ = bottom;
    } else {
        auto* left = new QVBoxLayout;
        auto* addressGroup = new QGroupBox(QStringLiteral("Device Address"), this);
        auto* addressLine = new QHBoxLayout(addressGroup);
        addressControl->setParent(addressGroup);
        addressLine->addWidget(addressControl);
        left->addWidget(addressGroup);
        left->addWidget(autoWrite);
        left->addWidget(writeAll);
        left->addWidget(readAll);
        left->addStretch(1);
        root->addLayout(left);
        if (pagRegisters)
            root->addWidget(pagRegisters, 1);
        controls_ = left;
    }
}

// A fixed label is parsed again at every transfer. When it does not parse, the user gets a
// complaint and the transfer gets nullopt.
std::optional<std::uint8_t> RegisterRowsPanel::address() {
    if (lblAddress) {
        const auto value = addressFromText(lblAddress->text());
        if (!value)
            parseHexOrComplain(lblAddress->text(), this);
        return value;
    }
    return data_.deviceAddress ? std::optional<std::uint8_t>(*data_.deviceAddress) : std::nullopt;
}

// There is no bounds check: page and column must lie within the description's pages and columns.
QVBoxLayout* RegisterRowsPanel::column(int page, int column) const {
    return columns_[static_cast<std::size_t>(page)][static_cast<std::size_t>(column)];
}

QPushButton* RegisterRowsPanel::guarded(const char* name, const QString& caption, QWidget* parent,
                                        std::function<void()> action) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    // A click that arrives while the button's own operation runs does nothing.
    connect(button, &QPushButton::clicked, this, [busy = false, action]() mutable {
        if (busy)
            return;
        busy = true;
        action();
        busy = false;
    });
    return button;
}

void RegisterRowsPanel::addGroup(const GroupSpec& group) {
    auto* box = new QGroupBox(QString::fromUtf8(group.caption), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    int line = 0;
    // The group's label on a line of its own, across to the stretching column, so that the
    // columns of the rows keep their widths and the bits line up from group to group. When the
    // rows have buttons of their own, the group's buttons stand on that line, else right of the
    // rows.
    const bool rowButtons = !group.rows.empty() && group.rows.front().read;
    QBoxLayout* buttons = nullptr;
    if (group.label) {
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(QString::fromUtf8(group.label), box));
        header->addStretch(1);
        // The header spans all seven grid columns: title 0, field 1, boxes or lists 2, row buttons
        // 3, stretch 5 and group buttons 6.
        grid->addLayout(header, line++, 0, 1, 7);
        if (rowButtons)
            buttons = header;
    }
    for (const RowSpec& spec : group.rows)
        addRow(group, spec, grid, line++);
    grid->setRowStretch(line, 1); // the rows stand at the top, next to the buttons
    // Right of the rows the buttons fill `buttonColumns` columns, line by line.
    QGridLayout* buttonGrid = nullptr;
    int placed = 0;
    if (!buttons) {
        auto* column = new QVBoxLayout;
        buttonGrid = new QGridLayout;
        buttonGrid->setSpacing(2);
        column->addLayout(buttonGrid);
        column->addStretch(1);
        // The group's buttons get their own column, 6, spanning every line of rows plus the
        // stretch line.
        grid->addLayout(column, 0, 6, line + 1, 1);
    }
    auto addButton = [&](QWidget* button) {
        if (buttonGrid) {
            const int across = std::max(data_.buttonColumns, 1);
            buttonGrid->addWidget(button, placed / across, placed % across, Qt::AlignLeft);
            ++placed;
        } else {
            buttons->addWidget(button);
        }
    };
    if (group.read)
        addButton(guarded(group.read, QString::fromUtf8(group.readCaption), box, [this, &group] {
            // The suspension lasts until the lambda ends, so Auto Write is held off for the whole
            // read and restored afterwards.
            std::optional<AutoWriteBox::Suspension> suspended;
            if (group.readSuspendsAutoWrite)
                suspended.emplace(*autoWrite);
            readButton(group.readTransfer);
        }));
    if (group.write)
        addButton(guarded(group.write, QString::fromUtf8(group.writeCaption), box,
                          [this, &group] { write(group.writeTransfer, RegisterIo::Show::Yes); }));
    if (group.help) {
        auto* help = new QToolButton(box);
        help->setText(QStringLiteral("?"));
        help->setObjectName(QString::fromUtf8(group.help));
        // The Tag property mirrors helpTag; the click handler uses group.helpTag directly.
        help->setProperty("Tag", group.helpTag);
        connect(help, &QToolButton::clicked, this,
                [this, &group] { showRegisterHelp(this, data_.help, group.helpTag); });
        addButton(help);
    }
    grid->setColumnStretch(5, 1);
    column(group.page, group.column)->addWidget(box);
}

// Example: a one-byte row at register 0x02 without its own autoWrite transfer writes the single
// run {0x02, 1}.
RegisterTransfer RegisterRowsPanel::ownWrite(const RowSpec& spec) const {
    if (spec.autoWrite.first.count)
        return spec.autoWrite;
    return {{spec.reg, static_cast<std::uint8_t>(spec.bytes)}};
}

void RegisterRowsPanel::addRow(const GroupSpec& group, const RowSpec& entry, QGridLayout* grid,
                               int line) {
    QWidget* parent = grid->parentWidget();
    // Two hex digits per byte, so a pair's field takes four digits and is made wider.
    auto* field = new HexByteEdit(parent, 2 * entry.bytes, entry.completion);
    field->setObjectName(QString::fromUtf8(entry.field));
    field->setFixedWidth(entry.bytes == 2 ? 56 : 40);
    field->setReadOnly(entry.fieldReadOnly);
    field->setTextDetached(
        entry.start
            ? QString::fromUtf8(entry.start)
            : hexByte(powerOnValue(data_.registers, entry.reg, entry.bytes), 2 * entry.bytes));
    // The start value seeds the boxes and lists; it is 0 when the field text does not parse.
    const std::uint32_t start = parseHex(field->text()).value_or(0);
    grid->addWidget(field, line, 1);

    BitBoxGroup* boxes = nullptr;
    if (entry.boxes) {
        // The boxes get checked and unchecked captions only when the window does not ask for plain
        // check groups and the group gives a checked caption.
        const bool words = data_.checkGroups || !group.checked;
        boxes = new BitBoxGroup({.namePattern = entry.boxes,
                                 .highestBit = entry.bits - 1,
                                 .count = entry.bits,
                                 .checkedCaption = words ? nullptr : group.checked,
                                 .uncheckedCaption = words ? nullptr : group.unchecked,
                                 .legend = entry.legend,
                                 .readOnly = entry.boxesReadOnly},
                                parent);
        if (entry.panel)
            boxes->setObjectName(QString::fromUtf8(entry.panel));
        // FromField shows the field's start bits, Clear shows none, and Undefined shows the
        // caption instead of a state.
        switch (entry.boxStart) {
        case BoxStart::FromField:
            boxes->setValue(start);
            break;
        case BoxStart::Clear:
            boxes->setValue(0);
            break;
        case BoxStart::Undefined:
            boxes->setUndefined(QString::fromUtf8(entry.undefinedCaption));
            break;
        }
        grid->addWidget(boxes, line, 2);
        boxGroups_.push_back(boxes);
    }
    TwoBitChoices* choices = nullptr;
    if (entry.choices) {
        choices = new TwoBitChoices(*entry.choices, parent);
        choices->setValue(start);
        // Lists take column 2 like boxes and are kept by register for choices() and showValue.
        grid->addWidget(choices, line, 2);
        choices_[entry.reg] = choices;
    }
    if (entry.title)
        grid->addWidget(new QLabel(QString::fromUtf8(entry.title), parent), line, 0);

    // A row's own Read and Write buttons, one above the other.
    QPushButton* readControl = nullptr;
    QPushButton* writeButton = nullptr;
    if (entry.read || entry.write) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(1);
        if (entry.read) {
            readControl = new QPushButton(QStringLiteral("Read"), parent);
            readControl->setObjectName(QString::fromUtf8(entry.read));
            stack->addWidget(readControl);
        }
        if (entry.write) {
            writeButton = new QPushButton(QStringLiteral("Write"), parent);
            writeButton->setObjectName(QString::fromUtf8(entry.write));
            stack->addWidget(writeButton);
        }
        grid->addLayout(stack, line, 3);
    }
    auto* row =
        new RegisterRow(entry.reg, {field, boxes, readControl, writeButton}, autoWrite, this);
    // The reader reads only this row's register, both bytes for a pair, whatever its ownWrite
    // transfer covers.
    row->setReader([this, &entry](RegisterRow&) {
        readButton({{entry.reg, static_cast<std::uint8_t>(entry.bytes)}});
    });
    // A row without writes gets no writer.
    if (entry.writes)
        row->setWriter([this, &entry](std::uint32_t) {
            // write gives nullopt after a field conversion error, and the writer then reports
            // writeSubstitute.
            return write(ownWrite(entry), RegisterIo::Show::Yes).value_or(data_.writeSubstitute);
        });
    row->setBitsFromBoxes(data_.bitsFromBoxes);
    if (choices) {
        // A field change redraws the lists. A list choice sets the field without its change
        // handling and, with Auto Write on, sends the row's own transfer.
        connect(field, &HexByteEdit::valueChanged, choices, &TwoBitChoices::setValue);
        connect(choices, &TwoBitChoices::chosen, this, [this, &entry, field, choices] {
            field->setValueDetached(choices->value());
            if (autoWrite->isOn())
                write(ownWrite(entry), RegisterIo::Show::Yes);
        });
    }
    // Both maps are keyed by register, so a later row with the same register replaces the earlier
    // one.
    rows_[entry.reg] = row;
    specs_[entry.reg] = &entry;
}

RegisterRow* RegisterRowsPanel::row(int reg) const {
    const auto found = rows_.find(reg);
    return found == rows_.end() ? nullptr : found->second;
}

HexByteEdit* RegisterRowsPanel::field(int reg) const {
    RegisterRow* r = row(reg);
    return r ? r->field() : nullptr;
}

TwoBitChoices* RegisterRowsPanel::choices(int reg) const {
    const auto found = choices_.find(reg);
    return found == choices_.end() ? nullptr : found->second;
}

void RegisterRowsPanel::showValue(const RowSpec& spec, std::uint32_t value) {
    // spec comes from specs_, whose entries are made together with rows_, so at() finds the row.
    RegisterRow* r = rows_.at(spec.reg);
    // keepsValue keeps the last read value in the field's Tag property.
    if (spec.keepsValue)
        r->field()->setProperty("Tag", value);
    // Handling goes through the row's change handling; Detached updates the row and lists without
    // it; FieldOnly touches only the field.
    switch (spec.show) {
    case ReadShow::Handling:
        r->showRead(value);
        return;
    case ReadShow::Detached:
        r->showDetached(value);
        if (TwoBitChoices* lists = choices(spec.reg))
            lists->setValue(value);
        return;
    case ReadShow::FieldOnly:
        r->field()->setValueDetached(value);
        return;
    }
}

void RegisterRowsPanel::hold(std::uint8_t first, std::span<const std::uint8_t> bytes) {
    if (device_)
        device_->holdRun(first, bytes);
}

TAdapterStatus RegisterRowsPanel::readRun(RegisterRun run, RegisterIo::Show show) {
    // runFlag is added only for a run of more than one register, so a one-register run sends its
    // number as it is.
    const auto sub = static_cast<std::uint8_t>(run.reg | (run.count > 1 ? data_.runFlag : 0));
    std::vector<std::uint8_t> reply;
    // run.extra asks for bytes beyond the run's registers.
    const TAdapterStatus status =
        io_.read(sub, run.count + run.extra, reply, data_.readSubstitute, show);
    if (status != Status::Success)
        return status;
    // Register data sits at reply index 1 on, so bytes 1 through count are held when the reply is
    // long enough.
    if (reply.size() > std::size_t(run.count))
        hold(run.reg, std::span<const std::uint8_t>(reply).subspan(1, run.count));
    for (int i = 0; i < run.count; ++i) {
        const auto found = specs_.find(run.reg + i);
        if (found == specs_.end())
            continue;
        const RowSpec& spec = *found->second;
        std::uint32_t value = reply[static_cast<std::size_t>(i + 1)];
        // Example: a pair at 0x06 in run {0x06, 2} with reply bytes 0x34, 0x12 after index 0 shows
        // 0x1234. A pair at the run's last position gets only its low byte.
        if (spec.bytes == 2 && i + 1 < run.count)
            value |= std::uint32_t(reply[static_cast<std::size_t>(i + 2)]) << 8;
        showValue(spec, value);
    }
    return status;
}

std::optional<TAdapterStatus> RegisterRowsPanel::writeRun(RegisterRun run, RegisterIo::Show show) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < run.count; ++i) {
        const int reg = run.reg + i;
        const auto found = specs_.find(reg);
        if (found == specs_.end()) {
            // The high byte of a pair run that starts at its odd register.
            const auto pair = specs_.find(reg - 1);
            // A register with neither a row nor a pair below it is sent as 0, keeping later bytes
            // at their registers.
            if (pair == specs_.end() || pair->second->bytes != 2) {
                bytes.push_back(0);
                continue;
            }
            const auto value = field(reg - 1)->value();
            // Any conversion error ends the run with nullopt before anything is sent.
            if (!value)
                return std::nullopt;
            bytes.push_back(static_cast<std::uint8_t>(*value >> 8));
            continue;
        }
        const auto value = field(reg)->value();
        if (!value)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*value));
        // A pair consumes two places of the run; at the run's last place only its low byte is
        // sent.
        if (found->second->bytes == 2 && i + 1 < run.count) {
            bytes.push_back(static_cast<std::uint8_t>(*value >> 8));
            ++i;
        }
    }
    // The bytes are held before the write, so the map takes them even when the write fails.
    hold(run.reg, bytes);
    const auto sub = static_cast<std::uint8_t>(run.reg | (run.count > 1 ? data_.runFlag : 0));
    const TAdapterStatus status = io_.write(sub, bytes, data_.writeSubstitute, show);
    // The description decides whether a failed write switches Auto Write off.
    if (status != Status::Success && data_.failedWriteSwitchesOff)
        autoWrite->switchOff();
    return status;
}

TAdapterStatus RegisterRowsPanel::read(const RegisterTransfer& transfer, RegisterIo::Show show) {
    // The second run goes also when the first failed, and Read All goes on by its status; the
    // button shows the first failure as it ends.
    const RegisterIo::Operation both(io_);
    // The returned status is that of the last run made.
    TAdapterStatus status = readRun(transfer.first, show);
    if (transfer.then.count)
        status = readRun(transfer.then, show);
    return status;
}

std::optional<TAdapterStatus> RegisterRowsPanel::write(const RegisterTransfer& transfer,
                                                       RegisterIo::Show show) {
    const RegisterIo::Operation both(io_);
    auto status = writeRun(transfer.first, show);
    // Only a conversion error (nullopt) skips the second run; a failed first write still lets it
    // go.
    if (status && transfer.then.count)
        status = writeRun(transfer.then, show);
    return status;
}

void RegisterRowsPanel::readButton(const RegisterTransfer& transfer) {
    // Without statusOnce each run shows its own status.
    if (!data_.statusOnce) {
        read(transfer, RegisterIo::Show::Yes);
        return;
    }
    // Shown after the fields' change handling (and the writes back it made).
    io_.show(read(transfer, RegisterIo::Show::No));
}

void RegisterRowsPanel::btnReadAllClick() {
    // One suspension covers the whole chain.
    std::optional<AutoWriteBox::Suspension> suspended;
    if (data_.readAllSuspendsAutoWrite)
        suspended.emplace(*autoWrite);
    const auto show = data_.statusOnce ? RegisterIo::Show::No : RegisterIo::Show::Yes;
    std::vector<TransferStep> steps;
    for (const RegisterTransfer& transfer : data_.readAll)
        steps.push_back([this, &transfer, show]() -> std::optional<TAdapterStatus> {
            return read(transfer, show);
        });
    const auto status = runChain({ChainStop::AtFirstFailure, data_.readSubstitute}, steps);
    // The status is shown once, and only when the chain returned one.
    if (data_.statusOnce && status)
        io_.show(*status);
}

void RegisterRowsPanel::btnWriteAllClick() {
    const auto show = data_.statusOnce ? RegisterIo::Show::No : RegisterIo::Show::Yes;
    std::vector<TransferStep> steps;
    for (const RegisterTransfer& transfer : data_.writeAll)
        steps.push_back([this, &transfer, show] { return write(transfer, show); });
    // The description decides where Write All stops after a failure.
    const auto status = runChain({data_.writeAllStop, data_.writeSubstitute}, steps);
    if (data_.statusOnce && status)
        io_.show(*status);
}

} // namespace kelmora
