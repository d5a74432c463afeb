// The register expander windows over a register map open every hex field at the power-on value
// of its register (of its pair, the higher register the high digits) in the chip's map, but for
// the fields listed as shown otherwise: those keep the text users know, which the map's value
// differs from.

#include "support/Controls.h"
#include "support/SimFrame.h"

#include "devices/maps/AgileExpanderMaps.h"
#include "devices/maps/FlaggedExpanderMaps.h"
#include "devices/maps/FourRegisterMaps.h"
#include "devices/maps/Pca9502Map.h"
#include "panels/expanders/PCA9502.h"
#include "panels/expanders/PCA9574.h"
#include "panels/expanders/PCA9575.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9538a.h"
#include "panels/expanders/Pcal9555a.h"
#include "ui/blocks/HexByteEdit.h"

#include <QTest>

#include <functional>
#include <map>
#include <vector>

using namespace kelmora;

namespace {
// A window's hex fields by the first register each shows.
using FieldRegisters = std::map<HexByteEdit*, int>;

FieldRegisters rowFields(QWidget* window) {
    auto* panel = qobject_cast<RegisterRowsPanel*>(window);
    FieldRegisters fields;
    for (int reg = 0; panel && reg < 0x100; ++reg)
        if (HexByteEdit* field = panel->field(reg))
            fields[field] = reg;
    return fields;
}

// Register n of a one-port window, port p of pair n (registers 2n and 2n + 1) of a two-port one.
std::function<FieldRegisters(QWidget*)> taggedFields(int ports) {
    return [ports](QWidget* window) {
        auto* panel = qobject_cast<TaggedExpanderPanel*>(window);
        FieldRegisters fields;
        for (int tag = 0; panel && tag < 0x100; ++tag)
            for (int port = 0; port < ports; ++port)
                if (HexByteEdit* field = panel->field(tag, port))
                    fields[field] = ports * tag + port;
        return fields;
    };
}

// A field whose text at open is not its register's power-on value.
struct Shown {
    const char* field;
    const char* text;
};

struct StartCase {
    const char* window;
    std::function<QWidget*(SimFrame&)> open;
    RegisterRows map;
    std::function<FieldRegisters(QWidget*)> fields;
    std::vector<Shown> shown;
};

template <class Form> QWidget* opened(SimFrame& rig) {
    auto* window = new Form(rig.frame.get());
    window->showInFrame();
    return window;
}

const std::vector<StartCase>& startCases() {
    static const std::vector<StartCase> cases{
        {"PCAL9538A",
         opened<TfrmPCAL9538A>,
         findAgileExpanderChip("PCAL9538")->registers,
         rowFields,
         {{"edtRead", ""}}},
        {"PCAL9555A",
         opened<TfrmPCAL9555A>,
         findAgileExpanderChip("PCAL9555A")->registers,
         rowFields,
         {{"edtRegister0", "FF"}, {"edtRegister1", "FF"}}},
        {"PCAL6524",
         opened<TfrmPCAL6524>,
         findAgileExpanderChip("PCAL6524")->registers,
         rowFields,
         {{"edtRegister00", "XX"},
          {"edtRegister01", "XX"},
          {"edtRegister02", "XX"},
          {"edtRegister6C", "XX"},
          {"edtRegister6D", "XX"},
          {"edtRegister6E", "XX"}}},
        {"PCA9555",
         opened<TfrmPCA9555>,
         findFourRegisterChip("PCA9555")->registers,
         rowFields,
         {{"edtRegister0", "FF"}, {"edtRegister1", "FF"}}},
        {"PCA9554",
         opened<TfrmPCA9554>,
         findFourRegisterChip("PCA9554")->registers,
         rowFields,
         {{"edtRead", "FF"}}},
        {"PCA9536",
         opened<TfrmPCA9536>,
         findFourRegisterChip("PCA9536")->registers,
         rowFields,
         {{"edtRead", "FF"}}},
        {"PCA9556",
         opened<TfrmPCA9556>,
         findFourRegisterChip("PCA9556")->registers,
         rowFields,
         {{"edtRead", "XX"}}},
        {"PCA9574", opened<TfrmPCA9574>, pca9574Map, taggedFields(1), {{"edtReg0", "??"}}},
        {"PCA9575",
         opened<TfrmPCA9575>,
         pca9575Map,
         taggedFields(2),
         {{"edtReg0_0", "00"}, {"edtReg0_1", "00"}}},
        {"PCA9502", opened<TfrmPCA9502>, pca9502::Map, taggedFields(1), {{"edtReg58", "00"}}},
    };
    return cases;
}

// The power-on value of `count` registers from `first` in `map`, the first the low byte, as hex
// digits; empty when the map lacks one of them.
QString powerOnDigits(RegisterRows map, int first, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const RegisterDef* row = nullptr;
        for (const RegisterDef& each : map)
            if (each.address == first + i)
                row = &each;
        if (!row)
            return {};
        value |= row->reset << (8 * i);
    }
    return QStringLiteral("%1").arg(value, 2 * count, 16, QLatin1Char('0')).toUpper();
}
} // namespace

class FieldStartsTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsOpenAtPowerOnValues_data();
    void fieldsOpenAtPowerOnValues();
};

void FieldStartsTest::fieldsOpenAtPowerOnValues_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < startCases().size(); ++i)
        QTest::newRow(startCases()[i].window) << int(i);
}

void FieldStartsTest::fieldsOpenAtPowerOnValues() {
    QFETCH(int, row);
    const StartCase& c = startCases()[std::size_t(row)];
    SimFrame rig;
    QWidget* window = c.open(rig);
    const FieldRegisters fields = c.fields(window);
    // Every hex field of the window shows a register.
    QCOMPARE(int(fields.size()), int(window->findChildren<HexByteEdit*>().size()));

    QStringList wrong;
    int keptSeen = 0;
    for (const auto& [field, reg] : fields) {
        const QString name = field->objectName();
        const QString powerOn = powerOnDigits(c.map, reg, field->digits() / 2);
        if (powerOn.isEmpty()) {
            wrong << name + QStringLiteral(": register %1 is not in the map").arg(reg, 0, 16);
            continue;
        }
        QString expected = powerOn;
        for (const Shown& kept : c.shown)
            if (name == QLatin1String(kept.field)) {
                expected = QString::fromUtf8(kept.text);
                ++keptSeen;
                if (expected == powerOn)
                    wrong << name + ": listed as shown otherwise, but opens at the map's " +
                                 powerOn;
            }
        if (field->text() != expected)
            wrong << name + ": \"" + field->text() + "\", expected \"" + expected + "\"";
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QCOMPARE(keptSeen, int(c.shown.size()));
}

QTEST_MAIN(FieldStartsTest)
#include "field_starts_test.moc"
