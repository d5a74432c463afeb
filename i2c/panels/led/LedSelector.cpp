/*
 * The window of the two-channel LED selector chips. It has a prescaler and a duty slider per PWM
 * channel, a four-position slider per LED, a column of register displays, an address list, Auto
 * Write and three transfer buttons. LedSelectorUnit holds the register device, and LEDSelect views
 * the device's selector bytes, so a change through LEDSelect is a change of the device's values.
 * Each slider handler stores into the device, refreshes its register display and read-out, and
 * writes that one register under Auto Write. Write All sends the slider and selector values in one
 * auto-incremented frame. Read All loads every register back with Auto Write suspended.
 */
#include "panels/led/LedSelector.h"

#include "panels/led/LedReadouts.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/core/HexText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kelmora {

namespace {
// The texts by 2-bit code. On blinker chips, codes 0 and 1 swap meanings (see ledCodeText).
constexpr const char* CodeTexts[] = {"OFF", "ON", "PWM0", "PWM1"};

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QSlider* verticalSlider(const QString& name, int maximum, QWidget* parent) {
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(name);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    // A four-position LED slider steps one code per page and tick. A 0-255 slider pages by 16 with
    // a tick every 32.
    slider->setPageStep(maximum < 16 ? 1 : 16);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(maximum < 16 ? 1 : 32);
    return slider;
}

// Only the row of the current code gets the highlight colour. A background is added only when the
// look defines one.
QString rowStyle(const LedRowLook& look, bool current) {
    QString style =
        QStringLiteral("color: %1;").arg(QLatin1String(current ? look.highlight : look.normal));
    if (look.background)
        style += QStringLiteral(" background: %1;").arg(QLatin1String(look.background));
    return style;
}

// Names of the row labels of `led` by code: Off/On by meaning, then PWM0 and PWM1.
std::array<QString, 4> rowNames(const LedSelectorTable& chip, int led) {
    std::array<QString, 4> names;
    // On blinker chips code 1 means Off. For LED 2 that gives names[1] = "lblLED2Off" and names[0]
    // = "lblLED2On".
    const int offCode = chip.blinker ? 1 : 0;
    // With shortFirstNames, LED 0's labels carry no LED number.
    if (led == 0 && chip.rows.shortFirstNames) {
        names[offCode] = QStringLiteral("lblOff");
        names[1 - offCode] = QStringLiteral("lblOn");
        names[2] = QStringLiteral("lblPWM0Rate");
        names[3] = QStringLiteral("lblPWM1Rate");
    } else {
        const QString stem = QStringLiteral("lblLED%1").arg(led);
        names[offCode] = stem + QStringLiteral("Off");
        names[1 - offCode] = stem + QStringLiteral("On");
        names[2] = stem + QStringLiteral("PWM0");
        names[3] = stem + QStringLiteral("PWM1");
    }
    return names;
}
} // namespace

const char* ledCodeText(const LedSelectorTable& chip, int code) {
    // For blinker chips, code 0 gives "ON" and code 1 gives "OFF". Codes 2 and 3 give "PWM0" and
    // "PWM1" on every chip. The mask keeps the index within the four texts.
    if (chip.blinker && code < 2)
        return CodeTexts[1 - code];
    return CodeTexts[code & 3];
}

LedSelectorUnit::LedSelectorUnit(const LedSelectorTable& chip)
    : Device(RegisterMap{.registers = chip.map->registers}),
      LEDSelect(Device.bytes().subspan(chip.lsRegister(0), std::size_t(chip.lsCount()))) {}

LedSelectorWindow::LedSelectorWindow(MainFrame* frame, const LedSelectorTable& chip,
                                     LedSelectorUnit& unit)
    : DeviceWindow(frame), chip_(chip), unit_(unit),
      io_(frame->registerIo(
          [this]() -> std::optional<std::uint8_t> { return unit_.DeviceAddress; })) {
    // The reset comes before build(), which loads the device's values into the sliders and
    // register displays.
    unit_.Device.reset();
    setCaption(QString::fromUtf8(chip_.caption));
    build();
    // FormCreate needs cmbAddress, so it runs after build().
    FormCreate();
}

void LedSelectorWindow::FormCreate() {
    // A negative default item leaves the list unselected and the unit's address as it was.
    if (chip_.defaultItem < 0)
        return;
    cmbAddress->select(chip_.defaultItem);
    // The address is stored here directly, alongside selecting the item in the list.
    unit_.DeviceAddress = itemAddress(chip_.defaultItem);
}

std::uint8_t LedSelectorWindow::itemAddress(int index) const {
    // Items are even addresses, two apart. For example, index 3 gives firstAddress + 6.
    return static_cast<std::uint8_t>(chip_.firstAddress + 2 * index);
}

// ---- Layout ---------------------------------------------------------------------------------

void LedSelectorWindow::build() {
    // Sized here so that buildRegisters can fill one display per register address.
    edtReg.assign(static_cast<std::size_t>(chip_.registerCount()), nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildLedGroup());
    auto* lower = new QHBoxLayout;
    // Channel 1 is placed left of channel 0.
    lower->addWidget(buildChannel(1));
    lower->addWidget(buildChannel(0));
    lower->addWidget(buildRegisters());
    lower->addWidget(buildPanel());
    layout->addLayout(lower);
    layout->addStretch();

    // The design-time state: the chip's power-on values, nothing sent.
    const bool blinker = chip_.blinker;
    for (int channel = 0; channel < 2; ++channel) {
        const auto prescaler =
            static_cast<std::uint8_t>(unit_.Device.value(chip_.prescalerRegister(channel)));
        const auto pwm = static_cast<std::uint8_t>(unit_.Device.value(chip_.pwmRegister(channel)));
        // These setValue calls run before the handlers are connected, so nothing is sent. The
        // read-outs are therefore set explicitly below.
        trbPeriod[channel]->setValue(prescaler);
        trbDC[channel]->setValue(pwm);
        showRegister(chip_.prescalerRegister(channel), prescaler);
        showRegister(chip_.pwmRegister(channel), pwm);
        // The period and frequency texts are fixed per kind of chip, not computed from the
        // prescaler.
        stcPeriod[channel]->setText(QString::fromUtf8(blinker ? "6.400 sec" : "0.007 sec"));
        stcFreq[channel]->setText(QString::fromUtf8(chip_.designFrequency));
    }
    stcDC[0]->setText(QStringLiteral("50.00 %"));
    stcDC[1]->setText(QStringLiteral("50.00%"));
    for (int i = 0; i < chip_.lsCount(); ++i)
        showRegister(chip_.lsRegister(i), unit_.LEDSelect[static_cast<std::size_t>(i)]);
    for (int led = 0; led < chip_.leds; ++led) {
        // LED n's code sits in selector byte n / 4 at bits 2(n%4)+1..2(n%4). For example, LED 6 is
        // byte 1, bits 5-4.
        const int code =
            (unit_.LEDSelect[static_cast<std::size_t>(led / 4)] >> (2 * (led % 4))) & 3;
        vswLED[static_cast<std::size_t>(led)]->setValue(code);
        showCode(led, code);
    }

    // Handlers are attached once the design-time state stands.
    for (int channel = 0; channel < 2; ++channel) {
        connect(trbPeriod[channel], &QSlider::valueChanged, this,
                [this, channel](int p) { periodChange(channel, p); });
        connect(trbDC[channel], &QSlider::valueChanged, this,
                [this, channel](int p) { dutyChange(channel, p); });
    }
    for (int led = 0; led < chip_.leds; ++led)
        connect(vswLED[static_cast<std::size_t>(led)], &QSlider::valueChanged, this,
                [this, led](int code) { vswLEDChange(led, code); });
}

QGroupBox* LedSelectorWindow::buildLedGroup() {
    auto* group = new QGroupBox(QStringLiteral("LED Mode Select"), this);
    group->setObjectName(QStringLiteral("grbLEDSelect"));
    if (chip_.ledSelectHint)
        group->setToolTip(QString::fromUtf8(chip_.ledSelectHint));
    auto* row = new QHBoxLayout(group);
    row->addStretch();
    vswLED.assign(static_cast<std::size_t>(chip_.leds), nullptr);
    lblLED.assign(static_cast<std::size_t>(chip_.leds), nullptr);
    rowLabels.assign(static_cast<std::size_t>(chip_.leds), {});
    // LED 0 stands at the right end.
    for (int led = chip_.leds - 1; led >= 0; --led) {
        const auto n = static_cast<std::size_t>(led);
        auto* column = new QVBoxLayout;
        auto* title = namedLabel(
            QStringLiteral("stcLED%1").arg(led),
            led < 10 ? QStringLiteral("LED %1").arg(led) : QStringLiteral("LED%1").arg(led), group);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        vswLED[n] = verticalSlider(QStringLiteral("vswLED%1").arg(led), 3, group);
        vswLED[n]->setFixedHeight(84);
        // The Text read-out gives each LED one label showing its code's text. The other read-out
        // gives four row labels, and the current code's row is highlighted.
        if (chip_.readout == LedReadout::Text) {
            column->addWidget(vswLED[n], 0, Qt::AlignHCenter);
            lblLED[n] =
                namedLabel(QStringLiteral("lblLED%1").arg(led), QStringLiteral("OFF"), group);
            lblLED[n]->setAlignment(Qt::AlignCenter);
            lblLED[n]->setMinimumWidth(40);
            column->addWidget(lblLED[n]);
        } else {
            auto* beside = new QHBoxLayout;
            beside->addWidget(vswLED[n]);
            auto* labels = new QVBoxLayout;
            labels->setSpacing(0);
            const auto names = rowNames(chip_, led);
            const QString texts[] = {QString::fromUtf8(chip_.blinker ? "On" : "Off"),
                                     QString::fromUtf8(chip_.blinker ? "Off" : "On"),
                                     QStringLiteral("PWM0 Rate"), QStringLiteral("PWM1 Rate")};
            // Rows are added from code 3 down. That puts code 0 at the bottom, level with the
            // vertical slider's minimum.
            for (int code = 3; code >= 0; --code) {
                const QString& text = texts[code];
                QLabel* label = namedLabel(names[static_cast<std::size_t>(code)], text, group);
                label->setContentsMargins(3, 0, 3, 0);
                rowLabels[n][static_cast<std::size_t>(code)] = label;
                labels->addWidget(label);
            }
            beside->addLayout(labels);
            column->addLayout(beside);
        }
        row->addLayout(column);
    }
    return group;
}

QGroupBox* LedSelectorWindow::buildChannel(int channel) {
    const auto c = static_cast<std::size_t>(channel);
    auto* group = new QGroupBox(QStringLiteral("PWM %1").arg(channel), this);
    group->setObjectName(QStringLiteral("grbPWM%1").arg(channel));
    auto* grid = new QGridLayout(group);
    trbPeriod[c] = verticalSlider(QStringLiteral("trbPeriod%1").arg(channel), 255, group);
    trbPeriod[c]->setToolTip(QStringLiteral("Change the period (frequency) of PWM%1").arg(channel));
    trbDC[c] = verticalSlider(QStringLiteral("trbDC%1").arg(channel), 255, group);
    trbDC[c]->setToolTip(QStringLiteral("Change the Duty Cyle of PWM%1").arg(channel));
    trbPeriod[c]->setMinimumHeight(120);
    trbDC[c]->setMinimumHeight(120);
    grid->addWidget(
        namedLabel(QStringLiteral("lblPeriod%1").arg(channel), QStringLiteral("Period"), group), 0,
        0, Qt::AlignHCenter);
    grid->addWidget(namedLabel(QStringLiteral("lblDutyCycle%1").arg(channel),
                               QStringLiteral("Duty Cycle"), group),
                    0, 1, Qt::AlignHCenter);
    grid->addWidget(trbPeriod[c], 1, 0, Qt::AlignHCenter);
    grid->addWidget(trbDC[c], 1, 1, Qt::AlignHCenter);
    stcPeriod[c] = namedLabel(QStringLiteral("stcPeriod%1").arg(channel), {}, group);
    stcFreq[c] = namedLabel(QStringLiteral("stcFreq%1").arg(channel), {}, group);
    stcDC[c] = namedLabel(QStringLiteral("stcDC%1").arg(channel), {}, group);
    for (QLabel* text : {stcPeriod[c], stcFreq[c], stcDC[c]}) {
        text->setAlignment(Qt::AlignCenter);
        text->setMinimumWidth(82);
    }
    grid->addWidget(stcPeriod[c], 2, 0);
    grid->addWidget(stcFreq[c], 3, 0);
    grid->addWidget(stcDC[c], 2, 1);
    return group;
}

QGroupBox* LedSelectorWindow::buildRegisters() {
    auto* group = new QGroupBox(QString::fromUtf8(chip_.registersCaption), this);
    group->setObjectName(QStringLiteral("grbRegisters"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    const QString prefix = QString::fromUtf8(chip_.labelPrefix);
    struct Row {
        QString name;
        QString text;
    };
    // Rows follow register addresses: the inputs, prescaler 0, PWM 0, prescaler 1, PWM 1, then the
    // selectors. The loop below indexes rows by register, so registerCount() must not exceed the
    // rows built here.
    std::vector<Row> rows{{QStringLiteral("lblInput"), QStringLiteral("Input Register")}};
    // A chip with two input registers gets a second row, named "Label1".
    if (chip_.inputCount() == 2)
        rows.push_back({QStringLiteral("Label1"), QStringLiteral("Input Register")});
    rows.push_back({QStringLiteral("lblPrescaler0"), QStringLiteral("Frequency Prescaler 0")});
    rows.push_back({QStringLiteral("lblPWM0"), QStringLiteral("PWM Register 0")});
    rows.push_back({QStringLiteral("lblPrescaler1"), QStringLiteral("Frequency Prescaler 1")});
    rows.push_back({QStringLiteral("lblPWM1"), QStringLiteral("PWM Register 1")});
    const Row selectors[] = {
        {QStringLiteral("lblLEDSelect03"),
         chip_.leds == 2 ? QStringLiteral("LED Selector 0-1") : QStringLiteral("LED Selector 0-3")},
        {QStringLiteral("lblLEDSelect47"), QStringLiteral("LED Selector 4-7")},
        {QStringLiteral("lblLEDSelect811"), QStringLiteral("LED Selector 8-11")},
        {QStringLiteral("lblLEDSelect1215"), QStringLiteral("LED Selector 12-15")},
    };
    for (int i = 0; i < chip_.lsCount(); ++i)
        rows.push_back(selectors[i]);
    for (int reg = 0; reg < chip_.registerCount(); ++reg) {
        const Row& row = rows[static_cast<std::size_t>(reg)];
        edtReg[static_cast<std::size_t>(reg)] =
            new MatrixDisplay(QStringLiteral("edtReg%1").arg(reg), group);
        grid->addWidget(edtReg[static_cast<std::size_t>(reg)], reg, 0);
        grid->addWidget(namedLabel(row.name, prefix + row.text, group), reg, 1);
    }
    return group;
}

QWidget* LedSelectorWindow::buildPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* column = new QVBoxLayout(panel);
    column->addWidget(
        namedLabel(QStringLiteral("lblAddress"), QStringLiteral("I²C Address"), panel));
    // `texts` owns the strings that `items` points into. It is complete before `items` is built,
    // so no later push_back can move them.
    std::vector<QByteArray> texts;
    for (int k = 0; k < chip_.addressCount; ++k)
        texts.push_back(QStringLiteral("0x%1").arg(hexByte(itemAddress(k))).toLatin1());
    std::vector<const char*> items;
    for (const QByteArray& text : texts)
        items.push_back(text.constData());
    cmbAddress = new AddressSelector(panel, items);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QString::fromUtf8(chip_.addressHint));
    // Only the item's index is used; the address is recomputed from it by itemAddress.
    connect(cmbAddress, &AddressSelector::addressChosen, this,
            [this](std::uint8_t, int index) { cmbAddressChange(index); });
    column->addWidget(cmbAddress);
    btnAutoWrite = new AutoWriteBox(panel, true);
    btnAutoWrite->setObjectName(QStringLiteral("btnAutoWrite"));
    btnAutoWrite->setToolTip(QString::fromUtf8(chip_.autoWriteHint));
    column->addWidget(btnAutoWrite);
    // Each button is connected straight to a member function through these pointers.
    const std::pair<const char*, void (LedSelectorWindow::*)()> buttons[] = {
        {"btnWriteAll", &LedSelectorWindow::btnWriteClick},
        {"btnReadInput", &LedSelectorWindow::btnReadInputClick},
        {"btnReadAll", &LedSelectorWindow::btnReadClick},
    };
    const char* captions[] = {"Write All", "Read Input", "Read All"};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), panel);
        button->setObjectName(QString::fromUtf8(buttons[i].first));
        connect(button, &QPushButton::clicked, this, buttons[i].second);
        column->addWidget(button);
    }
    column->addStretch();
    return panel;
}

// ---- Read-outs ------------------------------------------------------------------------------

void LedSelectorWindow::showRegister(std::uint8_t reg, std::uint8_t value) {
    // The displays are indexed by register address, as buildRegisters laid them out.
    edtReg[reg]->setText(hexByte(value));
}

void LedSelectorWindow::showCode(int led, int code) {
    const auto n = static_cast<std::size_t>(led);
    if (chip_.readout == LedReadout::Text) {
        lblLED[n]->setText(QString::fromUtf8(ledCodeText(chip_, code)));
        return;
    }
    // Every row is restyled on each change, so the row of the previous code loses its highlight.
    for (int c = 0; c < 4; ++c)
        rowLabels[n][static_cast<std::size_t>(c)]->setStyleSheet(rowStyle(chip_.rows, c == code));
}

// ---- Handlers -------------------------------------------------------------------------------

void LedSelectorWindow::WriteByte(std::uint8_t subaddress, std::uint8_t databyte) {
    const std::uint8_t bytes[] = {databyte};
    // A failed single write switches Auto Write off. Later changes are then kept in the device
    // without being sent until the user switches it back on.
    if (io_.write(subaddress, bytes, chip_.sentinels.writeByte) != Status::Success)
        btnAutoWrite->switchOff();
}

void LedSelectorWindow::periodChange(int channel, int position) {
    // The slider's range is 0-255, so the cast loses nothing.
    const auto p = static_cast<std::uint8_t>(position);
    const auto c = static_cast<std::size_t>(channel);
    const std::uint8_t reg = chip_.prescalerRegister(channel);
    unit_.Device.setValue(reg, p);
    showRegister(reg, p);
    // The period is (p + 1) / K seconds. For example, p = 0 gives 1/K and p = 255 gives 256/K. The
    // frequency's decimals differ per channel, as the chip sets.
    stcPeriod[c]->setText(fixedText(blinkPeriod(p, chip_.timeBase), 5, 3) + QStringLiteral(" sec"));
    stcFreq[c]->setText(
        fixedText(blinkFrequency(p, chip_.timeBase), 6, chip_.frequencyDecimals[c]) +
        QStringLiteral(" Hz"));
    if (btnAutoWrite->isOn())
        WriteByte(reg, p);
}

void LedSelectorWindow::dutyChange(int channel, int position) {
    const auto p = static_cast<std::uint8_t>(position);
    const std::uint8_t reg = chip_.pwmRegister(channel);
    unit_.Device.setValue(reg, p);
    showRegister(reg, p);
    // For example, p = 64 shows 25.00 %, or 75.00 % on chips with inverse duty.
    stcDC[static_cast<std::size_t>(channel)]->setText(
        fixedText(dutyCycle(p, chip_.inverseDuty), 5, 2) + QStringLiteral(" %"));
    if (btnAutoWrite->isOn())
        WriteByte(reg, p);
}

void LedSelectorWindow::vswLEDChange(int led, int code) {
    const auto i = static_cast<std::size_t>(led / 4);
    const int shift = 2 * (led % 4);
    std::uint8_t& select = unit_.LEDSelect[i];
    // The LED's two bits are cleared, then set to the new code. For example, LED 5 with code 2
    // gives i = 1 and shift 2, so 0x00 becomes 0x08.
    select = static_cast<std::uint8_t>((select & ~(3 << shift)) | ((code & 3) << shift));
    const std::uint8_t reg = chip_.lsRegister(static_cast<int>(i));
    // `select` refers into LEDSelect, so the device's byte has already changed when it is shown.
    showRegister(reg, select);
    showCode(led, code);
    if (btnAutoWrite->isOn())
        WriteByte(reg, select);
}

void LedSelectorWindow::btnWriteClick() {
    // The frame's order is prescaler 0, PWM 0, prescaler 1, PWM 1, then the selectors, written
    // auto-incremented from prescaler 0. This relies on those registers being consecutive in that
    // order.
    std::vector<std::uint8_t> image;
    for (int channel = 0; channel < 2; ++channel) {
        image.push_back(
            static_cast<std::uint8_t>(trbPeriod[static_cast<std::size_t>(channel)]->value()));
        image.push_back(
            static_cast<std::uint8_t>(trbDC[static_cast<std::size_t>(channel)]->value()));
    }
    for (int i = 0; i < chip_.lsCount(); ++i)
        image.push_back(unit_.LEDSelect[static_cast<std::size_t>(i)]);
    // The status is not checked here, and Auto Write stays as it is.
    io_.write(AutoIncrement | chip_.prescalerRegister(0), image, chip_.sentinels.writeAll);
}

void LedSelectorWindow::btnReadClick() {
    // From register 1 on through every register; the pointer wraps, so register 0 comes last.
    const int count = chip_.registerCount();
    std::vector<std::uint8_t> reply;
    const TAdapterStatus status =
        io_.read(AutoIncrement | 1, count, reply, chip_.sentinels.readAll, RegisterIo::Show::No);
    if (status == Status::Success) {
        const auto value = [&](int reg) {
            return reply[static_cast<std::size_t>(reg ? reg : count)];
        };
        // While suspended, the handlers fired by setValue update the device and read-outs but send
        // nothing back.
        const AutoWriteBox::Suspension quiet(*btnAutoWrite);
        for (const RegisterDef& row : chip_.map->registers)
            unit_.Device.setValue(row.address, value(row.address));
        // The input registers have no control, only their displays.
        for (int reg = 0; reg < chip_.inputCount(); ++reg)
            showRegister(static_cast<std::uint8_t>(reg), value(reg));
        for (int channel = 0; channel < 2; ++channel) {
            const auto c = static_cast<std::size_t>(channel);
            trbPeriod[c]->setValue(value(chip_.prescalerRegister(channel)));
            trbDC[c]->setValue(value(chip_.pwmRegister(channel)));
        }
        for (int i = 0; i < chip_.lsCount(); ++i) {
            const std::uint8_t select = value(chip_.lsRegister(i));
            // LEDSelect and the display are set directly. A slider already at the read code emits
            // no valueChanged, so its handler would not run.
            unit_.LEDSelect[static_cast<std::size_t>(i)] = select;
            showRegister(chip_.lsRegister(i), select);
            // The bound keeps the last selector byte within the chip's LEDs. On a two-LED chip,
            // byte 0 covers only LEDs 0-1.
            for (int led = 4 * i; led < std::min(4 * i + 4, chip_.leds); ++led)
                vswLED[static_cast<std::size_t>(led)]->setValue((select >> (2 * (led % 4))) & 3);
        }
    }
    // The status is shown whatever the outcome, after any controls have changed.
    io_.show(status);
}

void LedSelectorWindow::btnReadInputClick() {
    const int count = chip_.inputCount();
    std::vector<std::uint8_t> reply;
    // A single input register is read plainly from 0x00; two are read auto-incremented from 0.
    const TAdapterStatus status =
        io_.read(count == 2 ? AutoIncrement : 0x00, count, reply, chip_.sentinels.readInput);
    if (status == Status::Success)
        for (int reg = 0; reg < count; ++reg)
            showRegister(static_cast<std::uint8_t>(reg), reply[static_cast<std::size_t>(reg) + 1]);
}

void LedSelectorWindow::cmbAddressChange(int index) {
    // An index of -1 (no item selected) leaves the address unchanged.
    if (index < 0)
        return;
    unit_.DeviceAddress = itemAddress(index);
}

} // namespace kelmora
