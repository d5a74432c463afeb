#pragma once
// A program's default bench as both catalog checks take it: its text (the program's
// defaultBenchText()) parsed, and put on a simulated kit of its own when a check asks for the
// adapters themselves; and the README's part that lists what the bench holds.
//
//   const DefaultBench bench(defaultBenchText());
//   QVERIFY2(bench.parsed(), bench.error.c_str());   // bench.bench->adapters[...]
//   BenchKit kit(bench);
//   QVERIFY2(kit.applied, kit.error.c_str());         // kit.kit.adapter(...)

#include "emulator/BenchFile.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

struct DefaultBench {
    explicit DefaultBench(std::string_view text) : bench(parseBench(text, error)) {}
    bool parsed() const { return bench.has_value(); }

    std::string error; // the parser's message when it is not parsed
    std::optional<Bench> bench;
};

// The adapters and chips of a parsed bench on a simulated kit of their own.
struct BenchKit {
    explicit BenchKit(const DefaultBench& from)
        : applied(from.parsed() && applyBench(*from.bench, kit, error)) {
        if (!from.parsed())
            error = from.error;
    }

    VirtualClock clock;
    SimulatedKit kit{clock};
    std::string error; // the parser's or the kit's message when it is not applied
    bool applied;
};

// The part of the README at `path` from the first `heading` to the next line that starts with
// `next` (the README's end when there is none); a null string when the file cannot be read or has
// no such heading.
inline QString readmePart(const QString& path, const QString& heading, const QString& next) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype start = readme.indexOf(heading);
    if (start < 0)
        return QString();
    return readme.mid(start, readme.indexOf(QLatin1Char('\n') + next, start + 1) - start);
}

// The names in backticks of the README paragraph at `path` that starts with `lead` (a picture
// list: "`pca9554`" gives "pca9554"); empty when there is none.
inline QStringList readmeNames(const QString& path, const QString& lead) {
    QStringList names;
    const QString paragraph = readmePart(path, lead, QStringLiteral("\n")); // to the blank line
    static const QRegularExpression quoted(QStringLiteral("`([a-z0-9-]+)`"));
    for (const QRegularExpressionMatch& match : quoted.globalMatch(paragraph))
        names << match.captured(1);
    return names;
}
