/*
 * Writes and reads SPI expert page files. Each line is classed as skipped, a sequence line or a
 * row. Reading first checks the whole page against the window's limits with limitsBroken, then
 * takes the rows in order and rebuilds each MOSI row's stored frame with
 * SpiExpert::messageFromData, and finally pads the rows to whole pairs. Writing puts each field on
 * one line and leaves out a comma where it would change how the line classifies, so the output
 * reads back as the same rows.
 */
#include "pages/SPIDataFile.h"

#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"
#include "ui/core/Windows1252.h"

namespace pardune {

namespace SPIDataFile {

namespace {
const QString& NotesMark = PageFiles::notesMark();
// Used by write to spot a Data text that would otherwise read back as notes.
const QStringView NotesWord = QStringView(NotesMark).mid(1); // "Comments: "
const QString& SequenceMark = PageFiles::sequenceMark();

enum class LineKind { Skipped, Sequence, Row };

LineKind kindOf(const QString& line) {
    if (line.trimmed().isEmpty())
        return LineKind::Skipped;
    if (line.startsWith(SequenceMark))
        return LineKind::Sequence;
    const qsizetype notes = line.indexOf(NotesMark);
    const QStringView fields = notes >= 0 ? QStringView(line).left(notes) : QStringView(line);
    if (fields.contains(QLatin1String("//")))
        return LineKind::Skipped;
    return LineKind::Row;
}

// A row line: the notes after ",Comments: ", the Delay before the first ",", the Data after it
// (the whole line when it has no ",").
TGridRecord rowOf(QString line) {
    TGridRecord row;
    const qsizetype notes = line.indexOf(NotesMark);
    if (notes >= 0) {
        row.Comments = line.mid(notes + NotesMark.size(), MaxTextLength);
        line.truncate(notes);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    row.DelayTime = comma >= 0 ? line.left(comma) : QString();
    // With no comma, comma is -1, so the Delay stays empty and mid(0) keeps the whole line as the
    // Data.
    row.DataString = line.mid(comma + 1);
    return row;
}

QString sequenceOf(const QString& line) {
    return line.mid(SequenceMark.size(), MaxTextLength);
}

// Rows come in pairs: a page ending on a MOSI row gets its empty MISO row.
void completePairs(std::vector<TGridRecord>& rows) {
    // Pads an odd count to even and an empty page to one pair: 0 rows gives 1 and then 2, 1 gives
    // 2, and 3 gives 4.
    if (rows.empty() || rows.size() % 2 != 0)
        rows.emplace_back();
    if (rows.size() < 2)
        rows.emplace_back();
}

// Why the page does not fit the window, empty when it does.
QString limitsBroken(const QStringList& lines) {
    int rows = 0;
    std::optional<QString> sequence;
    // Starts at 1 to pass over the header line. The count and byte limits are checked only on row
    // lines, and only the last sequence line is parsed.
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QString& line = lines[index];
        switch (kindOf(line)) {
        case LineKind::Skipped:
            break;
        case LineKind::Sequence:
            sequence = sequenceOf(line);
            break;
        case LineKind::Row:
            if (++rows > MaxLines)
                return QStringLiteral("The page holds more than %1 message lines.").arg(MaxLines);
            if (hexListCount(rowOf(line).DataString) > SpiExpert::MaxDataBytes)
                return QStringLiteral("Line %1 holds more than %2 bytes.")
                    .arg(index + 1)
                    .arg(SpiExpert::MaxDataBytes);
            break;
        }
    }
    QString why;
    if (sequence && !SequenceText::parse(*sequence, &why))
        return QStringLiteral("Sequence: ") + why;
    return {};
}
} // namespace

const QString& header() {
    static const QString text = QStringLiteral("SPI Data File 2");
    return text;
}

QString oneLine(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString line = text;
    // CR LF is replaced first so that it gives one blank, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QByteArray write(const std::vector<TGridRecord>& rows, const QString& sequence) {
    QString text = header() + QStringLiteral("\r\n");
    for (const TGridRecord& row : rows) {
        const QString delay = oneLine(row.DelayTime);
        const QString data = oneLine(row.DataString);
        // A comma before "Comments: ..." would make the Data the notes.
        if (!delay.isEmpty() || !data.startsWith(NotesWord))
            text += delay + QLatin1Char(',');
        text += data;
        if (!row.Comments.isEmpty())
            text += NotesMark + oneLine(row.Comments);
        text += QStringLiteral("\r\n");
    }
    // The sequence line is always written, even for an empty sequence, and always last.
    text += SequenceMark + oneLine(sequence) + QStringLiteral("\r\n");
    return toWindows1252(text);
}

ReadResult read(QByteArrayView bytes) {
    ReadResult result;
    // Lines end with CR LF, LF or CR.
    QString text = fromWindows1252(bytes);
    // CR LF must become LF before lone CRs do; otherwise each CR LF would leave an empty line
    // between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // split always gives at least one element, so front() exists even for empty bytes.
    if (lines.front() != header()) {
        result.outcome = Outcome::InvalidHeader;
        return result;
    }
    result.error = limitsBroken(lines);
    if (!result.error.isEmpty()) {
        result.outcome = Outcome::Refused;
        return result;
    }

    Page& page = result.page;
    result.outcome = Outcome::Read;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Sequence)
            page.sequence = sequenceOf(line);
        if (kind != LineKind::Row)
            continue;
        const TGridRecord row = rowOf(line);
        // Rows alternate MOSI and MISO, so an even count before this row marks it as a MOSI row.
        const bool mosi = page.rows.size() % 2 == 0;
        if (mosi && !row.DataString.isEmpty()) {
            const auto message = SpiExpert::messageFromData(row.DataString, &result.error);
            if (!message) {
                result.outcome = Outcome::ConversionError;
                // The failing row is not added; the rows read before it are kept and are still
                // padded to pairs below.
                break;
            }
            // Row positions 0 and 1 belong to message 1 and positions 2 and 3 to message 2: size 2
            // gives 2/2+1 = 2.
            page.records[static_cast<int>(page.rows.size()) / 2 + 1] = *message;
        }
        page.rows.push_back(row);
    }
    completePairs(page.rows);
    return result;
}

} // namespace SPIDataFile

} // namespace pardune
