/*
 * Each mark is a function-local static QString, built on the first call and then returned by
 * reference.
 */
#include "expert/PageFiles.h"

namespace PageFiles {

const QString& notesMark() {
    static const QString mark = QStringLiteral(",Comments: ");
    return mark;
}

const QString& sequenceMark() {
    static const QString mark = QStringLiteral("Sequence:");
    return mark;
}

} // namespace PageFiles
