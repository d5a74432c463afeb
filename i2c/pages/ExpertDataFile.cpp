/*
 * Turns an expert page into its Windows-1252 text file and back. write joins each row's five
 * fields with commas, adds the notes, leaves out rows with no text and ends with the sequence
 * line. read checks the first line against the three headers. It then takes each later line as a
 * comment, the sequence or one message row, building each message's frame with
 * Expert::messageFromTexts. The first refused line stops reading with its line number in error,
 * and the sequence text is parsed only after every row is read.
 */
#include "pages/ExpertDataFile.h"

#include "ui/core/SequenceText.h"
#include "ui/core/Windows1252.h"

#include <array>

namespace kelmora {

namespace ExpertDataFile {

namespace {
const QString& NotesMark = PageFiles::notesMark();
const QString& SequenceMark = PageFiles::sequenceMark();
const std::array<QString, 3> Headers{QStringLiteral("Expert Mode Data File"),
                                     QStringLiteral("Ostrevan Data File"),
                                     QStringLiteral("TarveshNT Data File")};

// Splits a message line (notes already cut off) into Address, R/W, Stop, Delay and Data; the
// Data field keeps its commas. Missing fields are empty.
void splitFields(const QString& line, TGridRecord& row) {
    // The first four fields each end at the next comma, and Data takes the rest with its commas.
    // Example: "A0,Write,Yes,10,00,01" gives A0, Write, Yes, 10 and "00,01".
    std::array<QString*, 4> fields{&row.Address, &row.RW, &row.Stop, &row.DelayTime};
    qsizetype from = 0;
    for (QString* field : fields) {
        // from passes the line's size once a field has run to the end of the line, so the fields
        // after it are cleared: "A0,Write" leaves Stop, Delay and Data empty.
        if (from > line.size()) {
            field->clear();
            continue;
        }
        qsizetype comma = line.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            comma = line.size();
        *field = line.mid(from, comma - from);
        from = comma + 1;
    }
    row.DataString = from <= line.size() ? line.mid(from) : QString();
}

QString lineRefused(int lineNumber, const QString& why) {
    return QStringLiteral("Line %1: %2").arg(lineNumber).arg(why);
}
} // namespace

QByteArray write(const std::vector<TGridRecord>& rows, const QString& sequence) {
    QString text = Headers[0] + QStringLiteral("\r\n");
    for (const TGridRecord& row : rows) {
        QString line =
            QStringList{row.Address, row.RW, row.Stop, row.DelayTime, row.DataString}.join(
                QLatin1Char(','));
        if (!row.Comments.isEmpty())
            line += NotesMark + row.Comments;
        // Only a row whose five fields and notes are all empty joins to exactly four commas.
        if (line == QLatin1String(",,,,"))
            continue;
        text += line + QStringLiteral("\r\n");
    }
    text += SequenceMark + sequence + QStringLiteral("\r\n");
    return toWindows1252(text);
}

ReadResult read(QByteArrayView bytes) {
    ReadResult result;
    QStringList lines = fromWindows1252(bytes).split(QLatin1Char('\n'));
    if (!bytes.isEmpty() && bytes.back() == '\n')
        lines.removeLast(); // the end of the last line, not an empty line of its own
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    if (lines.isEmpty() ||
        std::find(Headers.begin(), Headers.end(), lines.front()) == Headers.end()) {
        result.outcome = Outcome::InvalidHeader;
        return result;
    }

    Page& page = result.page;
    for (int index = 1; index < lines.size(); ++index) {
        QString line = lines[index];
        // Index 0 is the header, and skipped lines keep their place in the list, so this is the
        // line's number in the file, counting from 1.
        const int lineNumber = index + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(SequenceMark)) {
            // A later Sequence line replaces an earlier one; the text is cut to MaxTextLength.
            page.sequence = line.mid(SequenceMark.size(), MaxTextLength);
            continue;
        }
        if (line.startsWith(QLatin1String("//")))
            continue;
        // Checked before the line is split, so the row after the 64th is refused, while comment,
        // blank and sequence lines never count.
        if (static_cast<int>(page.rows.size()) == Expert::MaxMessages) {
            result.error = lineRefused(lineNumber, QStringLiteral("the page holds at most %1 "
                                                                  "messages.")
                                                       .arg(Expert::MaxMessages));
            return result;
        }
        TGridRecord row;
        const qsizetype notes = line.indexOf(NotesMark);
        if (notes >= 0) {
            row.Comments = line.mid(notes + NotesMark.size(), MaxTextLength);
            line.truncate(notes);
        }
        splitFields(line, row);
        // The row is kept even with no fields, so a notes-only line keeps its message number;
        // number is its one-based place and the index into records.
        page.rows.push_back(row);
        const int number = static_cast<int>(page.rows.size());
        const bool noFields = row.Address.isEmpty() && row.RW.isEmpty() && row.Stop.isEmpty() &&
                              row.DelayTime.isEmpty() && row.DataString.isEmpty();
        if (noFields)
            continue; // a row with notes alone: an empty message
        if (row.RW != QLatin1String("Write") && row.RW != QLatin1String("Read")) {
            result.error = lineRefused(
                lineNumber, QStringLiteral("'%1' is neither Write nor Read.").arg(row.RW));
            return result;
        }
        QString why;
        const auto message = Expert::messageFromTexts(row, &why);
        if (!message) {
            result.error = lineRefused(lineNumber, why);
            return result;
        }
        page.records[number] = *message;
    }
    // A file with no message rows still gives one empty row.
    if (page.rows.empty())
        page.rows.emplace_back();
    if (page.sequence) {
        QString why;
        const auto sequence = SequenceText::parse(*page.sequence, &why);
        if (!sequence) {
            result.error = QStringLiteral("Sequence: ") + why;
            return result;
        }
        page.sequenceEntries = sequence->entries;
    }
    result.outcome = Outcome::Read;
    return result;
}

} // namespace ExpertDataFile

} // namespace kelmora
