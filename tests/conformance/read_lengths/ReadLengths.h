#pragma once
// Every read asks the length its window reads: a caller's commands, each with the length the read
// of its reply asks (or no read at all), checked on the frame log, where each IN record keeps the
// length its transfer asked for. The link takes no reply longer than asked, so a read that asks
// less than the adapter sends fails every time.

#include "emulator/FrameLog.h"
#include "emulator/SimulatedKit.h"
#include "ui/frame/DialogSeam.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <functional>
#include <vector>

namespace readlengths {

constexpr int NoRead = -1; // the command has no reply: nothing may read after it

struct Read {
    std::uint8_t command;
    int asked; // bytes the read after the command's OUT asks, or NoRead
    const char* caller;
    // How many OUTs of the command this row takes, in the order they are sent, before the next
    // row of the same command takes the rest; 0: every OUT of the command that comes to it.
    int times = 0;
};

inline QString hexByte(std::uint8_t byte) {
    return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
}

inline QString askedText(int asked) {
    return asked == NoRead ? QStringLiteral("no read") : QStringLiteral("a read of %1").arg(asked);
}

// What differs between the transfers in `records` and `expected`: every OUT's command must be one
// of `expected`, the transfer after it a read asking the length of the command's row that takes
// that OUT (or, for NoRead, no read), and every row of `expected` must have taken its OUTs (at
// least one, or exactly its `times`). Empty when all holds.
inline QStringList differences(const std::vector<FrameRecord>& all,
                               const std::vector<Read>& expected) {
    std::vector<const FrameRecord*> records;
    for (const FrameRecord& record : all)
        if (record.direction != TransferDirection::Control)
            records.push_back(&record);
    QStringList problems;
    std::vector<int> taken(expected.size(), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FrameRecord& out = *records[i];
        if (out.direction != TransferDirection::Out || out.bytes.size() < 2)
            continue;
        const std::uint8_t command = out.bytes[1];
        const FrameRecord* next = i + 1 < records.size() ? records[i + 1] : nullptr;
        const int asked = next && next->direction == TransferDirection::In
                              ? static_cast<int>(next->asked)
                              : NoRead;
        bool known = false;
        bool taker = false;
        for (std::size_t k = 0; k < expected.size() && !taker; ++k) {
            const Read& row = expected[k];
            if (row.command != command)
                continue;
            known = true;
            if (row.times != 0 && taken[k] == row.times)
                continue; // the row has taken its OUTs: the next row of the command takes this
            taker = true;
            ++taken[k];
            if (asked != row.asked)
                problems << QStringLiteral("%1 follows command %2 with %3, not %4")
                                .arg(QString::fromLatin1(row.caller), hexByte(command),
                                     askedText(asked), askedText(row.asked));
        }
        if (!known)
            problems << QStringLiteral("command %1 sent, which no row names").arg(hexByte(command));
        else if (!taker)
            problems << QStringLiteral("command %1 sent more often than its rows name")
                            .arg(hexByte(command));
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Read& row = expected[k];
        if (taken[k] == 0)
            problems << QStringLiteral("%1 never sent command %2")
                            .arg(QString::fromLatin1(row.caller), hexByte(row.command));
        else if (row.times != 0 && taken[k] != row.times)
            problems << QStringLiteral("%1 sent command %2 %3 times, not %4")
                            .arg(QString::fromLatin1(row.caller), hexByte(row.command))
                            .arg(taken[k])
                            .arg(row.times);
    }
    problems.removeDuplicates();
    return problems;
}

// One row of a program's table: what the user does on its rig, and the reads that must follow.
template <class Rig> struct Case {
    const char* name;
    std::function<void(Rig&)> action;
    std::vector<Read> reads;
};

// The table's rows as the data of a QtTest function, by their index ("row").
template <class Rig> void addRows(const std::vector<Case<Rig>>& cases) {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

// Runs `c` on `rig`, whose kit's frame log then holds its transfers alone, and checks them.
template <class Rig> void check(Rig& rig, const Case<Rig>& c) {
    rig.kit.frameLog().clear();
    c.action(rig);
    const QStringList problems = differences(rig.kit.frameLog().records(), c.reads);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

template <class Button = QPushButton> void click(QWidget* window, const char* name) {
    auto* button = window->findChild<Button*>(QString::fromLatin1(name));
    if (!button)
        qFatal("no button %s", name);
    button->click();
}

// The two ways an adapter may answer the revision and the ignore-acknowledge flag: with two
// bytes, or with the value byte alone ("valueAlone").
inline void addValueAloneRows() {
    QTest::addColumn<bool>("valueAlone");
    QTest::newRow("two bytes") << false;
    QTest::newRow("the value byte alone") << true;
}

// The firmware line of the About box that `item` opens.
inline QString aboutBoxFirmware(ScriptedDialogs& dialogs, QAction* item) {
    QString shown;
    dialogs.dialogHandlers.push_back([&shown](QDialog* dialog) {
        shown = dialog->findChild<QLabel*>(QStringLiteral("lblFirmware"))->text();
        return int(QDialog::Accepted);
    });
    item->trigger();
    return shown;
}

} // namespace readlengths
