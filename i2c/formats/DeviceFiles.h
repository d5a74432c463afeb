#pragma once
// The files of the user-definable device, with no widgets:
//
// Definition file (.def), an INI profile (see IniProfile.h):
//   [Device Data]           Address=A0  MaxRegister=15  Name=My Chip
//   [Register Data]         0=FF ... 15=3C           (keys in decimal, the cell texts)
//   [Register Description]  0=Control ... 15=Status
// Only registers 0 to MaxRegister are written and read; a key that is missing reads as its
// default (address "00", 255, "Unknown Device", "FF", "Undefined Register"). A save merges into
// the file that is there: keys of registers above MaxRegister left from a larger device stay
// (the reader ignores them); a replacing save (Save As) empties "Register Data" first (every
// section of that name), the descriptions stay. "MaxRegister" outside 0 to 255, written with
// any number of digits, refuses the file.
//
// Register export (.txt), an INI profile as well:
//   [Device Data]    Address=A0  MaxRegister=15
//   [Register Data]  00=FF  ;Control ... 0F=3C  ;Status   (keys as two hex digits)
//
// Printout: the lines the printer gets.
//
// Recent files: up to four names, newest first, in QSettings("Wrenfield", "Kelmora") group
// "MRUS" as "mru1" to "mru4" with "numMRUs". The value names are found without regard to case,
// so a list written by any program of this kind comes back.

#include "images/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>

namespace kelmora::DeviceFiles {

constexpr int Registers = 256;
constexpr int MaxRegisterLimit = Registers - 1;

QString defaultValue();       // "FF"
QString defaultDescription(); // "Undefined Register"
QString defaultName();        // "Unknown Device"

// A device as the files carry it: the texts of the window (cells and descriptions of registers 0
// to maxRegister; the others are not looked at by the writers).
struct Device {
    QString address = QStringLiteral("00"); // the address field's text
    int maxRegister = MaxRegisterLimit;
    QString name = defaultName();
    std::array<QString, Registers> values;
    std::array<QString, Registers> descriptions;

    Device(); // 256 registers "FF", "Undefined Register"
};

struct ReadResult {
    bool ok = false;
    QString error; // why the file was refused
    Device device;
};

// The largest definition file read: 256 registers with long descriptions and stale keys take far
// less; larger files are refused unread, and a save that would make one is refused (the old file
// stays), so that every file a save writes opens again.
constexpr qint64 MaxFileBytes = qint64{1} << 20;

ReadResult readDefinition(QByteArrayView bytes);
ReadResult loadDefinition(const QString& path);

enum class SaveKind {
    Update,  // Save: keys replaced in place or added
    Replace, // Save As: "Register Data" emptied first
};
// The file `existing` holds with the device written into it.
QByteArray writeDefinition(QByteArrayView existing, const Device& device, SaveKind kind);
QByteArray writeRegisterText(QByteArrayView existing, const Device& device);
// Read the file that is there (when there is one), merge, write a temporary file and rename it
// over the old one: the old file stays as it was unless every byte was written.
SafeFile::Outcome saveDefinition(const QString& path, const Device& device, SaveKind kind);
SafeFile::Outcome saveRegisterText(const QString& path, const Device& device);

// The lines of the printout.
QStringList printLines(const Device& device);

// The four most recently used definition files, newest first.
class RecentFiles {
public:
    static constexpr int Capacity = 4;

    const QStringList& names() const { return names_; }
    bool changed() const { return changed_; }

    // Reads "MRU1", "MRU2", ... up to the first that is missing.
    void load();
    // Puts `name` at the top (moving it there when it is in the list, compared without regard to
    // case); a fifth name drops the oldest.
    void update(const QString& name);
    // Drops `name` (a file that no longer exists).
    void remove(const QString& name);
    // Writes the list back when it changed: the old "mru" values go, then "numMRUs" and the names.
    void write();

private:
    QStringList names_;
    bool changed_ = false;
};

} // namespace kelmora::DeviceFiles
