// The user-definable device's files: the INI profile rules, definition files and register
// exports to the byte, saves that merge into the file that is there, refused files, the printout
// lines and the recent-file list in the settings.

#include "formats/DeviceFiles.h"
#include "formats/IniProfile.h"
#include "support/FullDisk.h"
#include "ui/core/Windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace kelmora;
using namespace kelmora::DeviceFiles;

namespace {

// Only registers 0 and 1 get values and only 0 and 2 get descriptions. In the outputs checked
// below, the others come out as FF and "Undefined Register". Every character of the description of
// register 2 exists in Windows-1252, so this device is written in the code page.
Device smallDevice() {
    Device device;
    device.address = "A0";
    device.maxRegister = 3;
    device.name = "Probe";
    device.values[0] = "12";
    device.values[1] = "3C";
    device.descriptions[0] = "Control";
    device.descriptions[2] = "Grüße 5 €";
    return device;
}

// Every register is set. The value is the register's index as two upper-case hex digits, and the
// description is "R" and the index in decimal. Register 200, for example, is "C8" and "R200".
Device bigDevice() {
    Device device;
    device.address = "4E";
    device.name = "Big";
    for (int i = 0; i < Registers; ++i) {
        // A width of 2, base 16 and '0' padding give index 10 as "0a", and toUpper makes it "0A".
        device.values[i] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        device.descriptions[i] = QStringLiteral("R%1").arg(i);
    }
    return device;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // "<missing>" makes a comparison with expected bytes fail visibly, where an empty array could
    // match an empty expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failing ASSERT here returns from this helper only; the test goes on and fails on the later
    // comparisons. The tests below use put to overwrite a file and then expect only the new bytes
    // in it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Section and key names match without regard to case, and only the first section of a name is
// read. Keys and values are trimmed and lose their quotes. Lines without '=' are kept, and bytes()
// gives every line back ending in CR LF, whatever its ending was.
TEST(IniProfile, FindsNamesWithoutCaseAndKeepsOtherLines) {
    const IniProfile profile = IniProfile::parse("; a note\n"
                                                 "[device DATA]\n"
                                                 "  name =  \"Quoted Chip\"  \n"
                                                 "Other='x'\r\n"
                                                 "no key here\n"
                                                 "[Device Data]\n"
                                                 "Name=second section, not read\n");
    // "  name =  \"Quoted Chip\"  " is trimmed on both sides of '=' and then loses its double
    // quotes. The single quotes of 'x' on the next line go the same way.
    EXPECT_EQ(profile.value("Device Data", "NAME"), "Quoted Chip");
    EXPECT_EQ(profile.value("DEVICE data", "other"), "x");
    // A missing key gives nullopt, not an empty string, so callers can tell an absent key from an
    // empty value.
    EXPECT_EQ(profile.value("Device Data", "missing"), std::nullopt);
    EXPECT_EQ(profile.value("Nowhere", "Name"), std::nullopt);
    // Reading alone changes no line, not even the one without a key; only the line endings become
    // CR LF.
    EXPECT_EQ(profile.bytes(), "; a note\r\n[device DATA]\r\n  name =  \"Quoted Chip\"  \r\n"
                               "Other='x'\r\nno key here\r\n[Device Data]\r\n"
                               "Name=second section, not read\r\n");
}

// k and K are one key. The first line wins on reading and is the one a write replaces, so "K=2"
// survives untouched. A new key j goes after the last line that is not blank, ahead of the two
// trailing blank lines. Writing j a second time replaces its line instead of adding another.
TEST(IniProfile, TheFirstLineOfAKeyCounts) {
    IniProfile profile = IniProfile::parse("[A]\nk=1\nK=2\n\n\n");
    EXPECT_EQ(profile.value("a", "K"), "1");
    profile.writeString("A", "K", "3");
    profile.writeString("A", "j", "4");
    profile.writeString("A", "j", "5");
    EXPECT_EQ(profile.value("A", "k"), "3");
    EXPECT_EQ(profile.value("A", "J"), "5");
    EXPECT_EQ(profile.bytes(), "[A]\r\nk=3\r\nK=2\r\nj=5\r\n\r\n\r\n");
}

TEST(IniProfile, WritesInPlaceAppendsAndErases) {
    IniProfile profile = IniProfile::parse("[A]\nkey=1\nother=2\n\n[B]\nx=y\n");
    // "a" and "KEY" find "[A]" and "key", and the line keeps the file's spelling "key".
    profile.writeString("a", "KEY", "10"); // replaced in place, the key keeps its spelling
    profile.writeString("A", "new", "3");  // after the last line of A that is not blank
    profile.writeString("C", "z", "4");    // a new section at the end
    // Erasing removes the header and all its key lines. The blank line before "[B]" belongs to A
    // and stays, so "[C]" now follows it.
    profile.eraseSection("b");
    EXPECT_EQ(profile.bytes(), "[A]\r\nkey=10\r\nother=2\r\nnew=3\r\n\r\n[C]\r\nz=4\r\n");
    EXPECT_FALSE(profile.hasSection("B"));
}

TEST(IniProfile, KeysWrittenTogetherLandAsWrittenOneByOne) {
    // A run of keys gives the bytes and the look-ups of the same keys written one by one, into
    // a section that holds keys, one that holds only blank lines, one just erased and a new one;
    // a key written again afterwards replaces its line.
    const QString keys[] = {"k", "j", "i"};
    // The file's Keys section already holds "J", so writing j there replaces "J=old". It also
    // holds a comment and a blank line after its last key. Blank holds only a blank line, Gone is
    // erased before the writes, and New does not exist, so the writes create a section at the end
    // for both of those.
    const QString values[] = {"1", "2", "3"};
    const QByteArray file = "[Keys]\nJ=old\n; note\n\n[Blank]\n\n[Gone]\nk=x\n[Other]\no=p\n";
    // "keys" and "gone" are spelled in other cases than the file uses, so the batch write finds
    // sections the same way as single writes.
    for (const char* section : {"keys", "Blank", "Gone", "New"}) {
        IniProfile together = IniProfile::parse(file);
        IniProfile oneByOne = IniProfile::parse(file);
        together.eraseSection("gone");
        oneByOne.eraseSection("gone");
        together.writeStrings(section, keys, values);
        for (int i = 0; i < 3; ++i)
            oneByOne.writeString(section, keys[i], values[i]);
        EXPECT_EQ(together.bytes(), oneByOne.bytes()) << section;
        // In each section "J" reads back as "2", the value written for j. In Keys this shows the
        // old line was replaced, not shadowed by a later one.
        EXPECT_EQ(together.value(section, "J"), "2") << section;
        EXPECT_EQ(together.value("Other", "o"), "p") << section;
        // Writing "I" after the batch must find the line the batch wrote for "i" and replace it.
        // The bytes then stay equal to the one-by-one profile.
        together.writeString(section, "I", "30");
        oneByOne.writeString(section, "I", "30");
        EXPECT_EQ(together.bytes(), oneByOne.bytes()) << section;
        EXPECT_EQ(together.value(section, "i"), "30") << section;
    }
}

TEST(IniProfile, NamesAreFoldedAlikeWhenFoundAndWhenWritten) {
    // Names match code point by code point without regard to case, letters beyond ASCII and
    // characters outside the 16-bit range included, in look-ups, writes and erasing alike.
    struct Case {
        // form labels the case in failure messages.
        const char* form;
        QString written; // as the file spells it
        QString asked;   // as a caller asks for it
    } cases[] = {
        {"ASCII", "Device Data", "DEVICE data"},
        {"Latin-1 letters", QStringLiteral("Gr\u00DC\u00DFe"), QStringLiteral("gr\u00FC\u00DFE")},
        {"Kelvin sign", QStringLiteral("\u212Aey"), "KEY"},
        {"long s", QStringLiteral("\u017Fection"), "SECTION"},
        {"Greek", QStringLiteral("\u03A9mega"), QStringLiteral("\u03C9MEGA")},
        {"outside 16 bits", QStringLiteral("\U00010400x"), QStringLiteral("\U00010428X")},
    };
    // Each pair differs only in case: ü against Ü, the Kelvin sign against K, the long s against
    // S, capital omega against small omega, and a pair outside the 16-bit range. So the matching
    // folds each code point, not only ASCII letters.
    for (const Case& c : cases) {
        // The UTF-8 byte-order mark makes the reader take the bytes as UTF-8. The expected output
        // below shows the mark written back.
        IniProfile profile = IniProfile::parse("\xEF\xBB\xBF[" + c.written.toUtf8() + "]\n" +
                                               c.written.toUtf8() + "=1\n");
        EXPECT_TRUE(IniProfile::sameName(c.written, c.asked)) << c.form;
        EXPECT_TRUE(profile.hasSection(c.asked)) << c.form;
        EXPECT_EQ(profile.value(c.asked, c.asked), "1") << c.form;
        profile.writeString(c.asked, c.asked, "2"); // replaced in place, the spelling kept
        EXPECT_EQ(profile.bytes(),
                  "\xEF\xBB\xBF[" + c.written.toUtf8() + "]\r\n" + c.written.toUtf8() + "=2\r\n")
            << c.form;
        profile.eraseSection(c.asked);
        EXPECT_FALSE(profile.hasSection(c.written)) << c.form;
    }
    // ß does not match "SS": folding maps one code point to one, so one side can't grow into two
    // letters.
    EXPECT_FALSE(IniProfile::sameName(QStringLiteral("Stra\u00DFe"), u"STRASSE"));
    // sameName compares names exactly as given; trimming happens only when lines are parsed.
    EXPECT_FALSE(IniProfile::sameName(u"key", u"key "));
}

TEST(IniProfile, ManySectionsWrittenAfterThoseRead) {
    // Sections written into a profile, more than it read, each with keys written in turns.
    IniProfile profile = IniProfile::parse("[A]\nk=1\n\n");
    // "[A]" keeps its key; its trailing blank line is expected after the key j written at the end.
    QByteArray expected = "[A]\r\nk=1\r\n";
    // Round 0 creates S0 to S11, each holding k0. Round 1 then writes k1 into every one of them,
    // so each write must land in its own section among the twelve. S3, for example, gets k0=30 and
    // k1=31.
    for (int round = 0; round < 2; ++round)
        for (int s = 0; s < 12; ++s)
            profile.writeString(QString("S%1").arg(s), QString("k%1").arg(round),
                                QString::number(s * 10 + round));
    // "a" finds "[A]". j goes after k=1 and before the blank line, so the new sections still
    // follow that blank line.
    profile.writeString("a", "j", "2");
    expected += "j=2\r\n\r\n";
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(profile.value(QString("s%1").arg(s), "K1"), QString::number(s * 10 + 1)) << s;
        expected +=
            QString("[S%1]\r\nk0=%2\r\nk1=%3\r\n").arg(s).arg(s * 10).arg(s * 10 + 1).toLatin1();
    }
    EXPECT_EQ(profile.bytes(), expected);
}

// "[A]" gives "k" twice: first "quoted", trimmed and unquoted, then "later". The comment line is
// skipped, 'j' loses its single quotes, and the key "new", written after parsing, comes last. The
// second section "[a]" is not walked.
TEST(IniProfile, EachKeyOfASectionInOnePass) {
    // The walk gives what the look-ups give: the first section of the name, keys and values
    // trimmed and unquoted, later lines of a key too (the reader takes the first), keys written
    // since after the others.
    IniProfile profile = IniProfile::parse("[A]\n  k = \"quoted\" \n; note\nk=later\nj='1'\n\n"
                                           "[a]\nother=section\n");
    profile.writeString("A", "new", "3");
    QStringList walked;
    profile.forEachKey("a", [&walked](QStringView key, QStringView value) {
        walked << key.toString() + "|" + value.toString();
    });
    EXPECT_EQ(walked, QStringList({"k|quoted", "k|later", "j|1", "new|3"}));
    // forEachKey hands over duplicate lines, while value() still gives the first of them.
    EXPECT_EQ(profile.value("A", "K"), "quoted");
    walked.clear();
    // For a section that doesn't exist the callback is never called.
    profile.forEachKey("missing",
                       [&walked](QStringView key, QStringView) { walked << key.toString(); });
    EXPECT_TRUE(walked.isEmpty());
}

TEST(DeviceDefinitionFile, RegistersAreReadByTheirWrittenKeysOnly) {
    // Each register is the first line of its key in the first section of the name; keys that
    // only look like its number are other keys.
    const QByteArray bytes = "[device data]\r\nMAXREGISTER=4\r\nname=First\r\nName=Second\r\n"
                             "[Register Data]\r\n 0 =A0\r\n0=B0\r\n01=C1\r\n+2=C2\r\n"
                             "2 =\"D2\"\r\n3=FF\r\n4=E4\r\n5=E5\r\n256=E6\r\n\r\n"
                             "[register description]\r\n4=Four\r\n1=One\r\n1=Not read\r\n"
                             "[Register Data]\r\n1=F1\r\n";
    // MaxRegister is 4, so registers 5 and up stay at their defaults although the file has 5 and
    // 256. " 0 " is trimmed into key 0, and A0 comes before B0. "01" and "+2" are other keys than
    // 1 and 2, because keys are compared as text. So register 1 falls back to FF, and register 2
    // reads "2 =\"D2\"" without its quotes. The later "[Register Data]" holding 1=F1 is never
    // read.
    const ReadResult read = readDefinition(bytes);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.device.maxRegister, 4);
    EXPECT_EQ(read.device.name, "First");
    // The file has no Address key, so the default "00" is used.
    EXPECT_EQ(read.device.address, "00");
    const QStringList values(read.device.values.begin(), read.device.values.begin() + 6);
    EXPECT_EQ(values, QStringList({"A0", "FF", "D2", "FF", "E4", "FF"}));
    const QStringList descriptions(read.device.descriptions.begin(),
                                   read.device.descriptions.begin() + 5);
    // The description of 1 is "One" from the first of its two lines. 0, 2 and 3 have no line in
    // the first "[register description]" and take the default text.
    EXPECT_EQ(descriptions, QStringList({"Undefined Register", "One", "Undefined Register",
                                         "Undefined Register", "Four"}));
    // The look-ups of the profile agree register by register.
    const IniProfile profile = IniProfile::parse(bytes);
    // readDefinition gives, register by register, what readString gives with the defaults "FF" and
    // "Undefined Register".
    for (int i = 0; i <= read.device.maxRegister; ++i) {
        EXPECT_EQ(read.device.values[i],
                  profile.readString("Register Data", QString::number(i), "FF"))
            << i;
        EXPECT_EQ(
            read.device.descriptions[i],
            profile.readString("Register Description", QString::number(i), "Undefined Register"))
            << i;
    }
}

TEST(DeviceDefinitionFile, SmallDeviceToTheByte) {
    // The sections come in a fixed order, and within Device Data the keys come as Address,
    // MaxRegister and Name. Register keys are decimal without padding. ü, ß and € become the
    // Windows-1252 bytes FC, DF and 80. The literal is split after \xDF because a following 'e'
    // would otherwise continue the hex escape.
    const QByteArray expected = "[Device Data]\r\nAddress=A0\r\nMaxRegister=3\r\nName=Probe\r\n"
                                "[Register Data]\r\n0=12\r\n1=3C\r\n2=FF\r\n3=FF\r\n"
                                "[Register Description]\r\n0=Control\r\n1=Undefined Register\r\n"
                                "2=Gr\xFC\xDF"
                                "e 5 \x80\r\n3=Undefined Register\r\n";
    // With no existing bytes there is nothing to merge, so Update and Replace write the same file.
    EXPECT_EQ(writeDefinition({}, smallDevice(), SaveKind::Update), expected);
    EXPECT_EQ(writeDefinition({}, smallDevice(), SaveKind::Replace), expected);
}

TEST(DeviceRegisterText, ExportToTheByte) {
    Device device = smallDevice();
    // Raising maxRegister to 10 makes the last register's key "0A", showing that the export
    // numbers registers in two upper-case hex digits.
    device.maxRegister = 10;
    const QByteArray bytes = writeRegisterText({}, device);
    // Each register line is "value", two blanks, ";" and the description. The Device Data of the
    // export holds Address and MaxRegister but no Name.
    EXPECT_TRUE(
        bytes.startsWith("[Device Data]\r\nAddress=A0\r\nMaxRegister=10\r\n"
                         "[Register Data]\r\n00=12  ;Control\r\n01=3C  ;Undefined Register\r\n"
                         "02=FF  ;Gr\xFC\xDF"
                         "e 5 \x80\r\n"))
        << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("\r\n09=FF  ;Undefined Register\r\n0A=FF  ;Undefined Register\r\n"));
    // There are 3 lines of Device Data (the header, Address and MaxRegister), 11 register lines
    // for 0 to 10 and the "[Register Data]" header. Every line, the last too, ends in CR LF.
    EXPECT_EQ(bytes.count("\r\n"), 3 + 11 + 1);
}

TEST(DeviceDefinitionFile, RoundTrip) {
    for (const Device& device : {smallDevice(), bigDevice()}) {
        const ReadResult read = readDefinition(writeDefinition({}, device, SaveKind::Update));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.device.address, device.address);
        EXPECT_EQ(read.device.maxRegister, device.maxRegister);
        EXPECT_EQ(read.device.name, device.name);
        // Only registers up to maxRegister are compared, because the reader leaves the rest at
        // their defaults.
        for (int i = 0; i <= device.maxRegister; ++i) {
            EXPECT_EQ(read.device.values[i], device.values[i]) << i;
            EXPECT_EQ(read.device.descriptions[i], device.descriptions[i]) << i;
        }
    }
}

TEST(DeviceDefinitionFile, SaveKeepsStaleKeysSaveAsEmptiesRegisterData) {
    const QByteArray big = writeDefinition({}, bigDevice(), SaveKind::Update);
    // Cutting maxRegister to 15 leaves registers 16 and up out of the device. The full file
    // written just above still holds them.
    Device sixteen = bigDevice();
    sixteen.maxRegister = 15;
    sixteen.values[3] = "AA";

    // An Update merges into the old bytes: register 3 is replaced in place, and the keys above 15
    // stay as they were.
    const QByteArray saved = writeDefinition(big, sixteen, SaveKind::Update);
    IniProfile profile = IniProfile::parse(saved);
    EXPECT_EQ(profile.value("Register Data", "3"), "AA");
    EXPECT_EQ(profile.value("Register Data", "200"), "C8");
    EXPECT_EQ(profile.value("Register Description", "200"), "R200");
    // Keys replaced in place: the sections keep their order.
    EXPECT_LT(saved.indexOf("[Register Data]"), saved.indexOf("[Register Description]"));
    // MaxRegister 15 bounds the reading, so register 16 takes the default although its key is in
    // the file.
    ReadResult back = readDefinition(saved);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.device.maxRegister, 15);
    EXPECT_EQ(back.device.values[16], "FF"); // not read: the default
    EXPECT_EQ(back.device.descriptions[16], "Undefined Register");

    // Replace empties Register Data, so its keys above 15 go. Register Description is merged as in
    // an Update and keeps its stale keys, such as 200=R200.
    const QByteArray savedAs = writeDefinition(big, sixteen, SaveKind::Replace);
    profile = IniProfile::parse(savedAs);
    EXPECT_EQ(profile.value("Register Data", "15"), "0F");
    EXPECT_EQ(profile.value("Register Data", "16"), std::nullopt);
    EXPECT_EQ(profile.value("Register Description", "200"), "R200");
    // The emptied section is written anew at the end of the file.
    EXPECT_GT(savedAs.indexOf("[Register Data]"), savedAs.indexOf("[Register Description]"));
    EXPECT_TRUE(savedAs.endsWith("15=0F\r\n"));
}

TEST(DeviceDefinitionFile, BlanksAtTheEndsOfATextAreKept) {
    // A text read from quotes with blanks at its ends is saved in quotes, so that it opens
    // again as it was; other texts are written as they are.
    const ReadResult opened =
        readDefinition("[Device Data]\r\nName=\" padded \"\r\nMaxRegister=1\r\n"
                       "[Register Data]\r\n0='\tA0'\r\n"
                       "[Register Description]\r\n1=\"Quoted\"\r\n");
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.device.name, " padded ");
    EXPECT_EQ(opened.device.values[0], "\tA0");
    // Texts with blanks at their ends are written in double quotes, even when they were read from
    // single quotes. "Quoted" has no blank at its ends and is written bare.
    const QByteArray saved = writeDefinition({}, opened.device, SaveKind::Replace);
    EXPECT_EQ(saved, "[Device Data]\r\nAddress=00\r\nMaxRegister=1\r\nName=\" padded \"\r\n"
                     "[Register Data]\r\n0=\"\tA0\"\r\n1=FF\r\n"
                     "[Register Description]\r\n0=Undefined Register\r\n1=Quoted\r\n");
    const ReadResult again = readDefinition(saved);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.device.name, " padded ");
    EXPECT_EQ(again.device.values[0], "\tA0");
}

TEST(DeviceDefinitionFile, EmptyOrForeignFilesGiveTheDefaults) {
    // An empty file, text with no section, and a file whose keys sit in another section are all
    // read without error. Control bytes other than NUL do not refuse a file, as the second case
    // shows.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("just some text\n\x01\x02\xFF"),
                                    QByteArray("[Other]\nAddress=A4\n")}) {
        const ReadResult read = readDefinition(bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.device.address, "00");
        // Without a MaxRegister key the whole 256-register device is taken, so maxRegister is 255.
        EXPECT_EQ(read.device.maxRegister, 255);
        EXPECT_EQ(read.device.name, "Unknown Device");
        for (int i = 0; i < Registers; ++i) {
            EXPECT_EQ(read.device.values[i], "FF");
            EXPECT_EQ(read.device.descriptions[i], "Undefined Register");
        }
    }
}

TEST(DeviceDefinitionFile, MaxRegisterOutsideTheDeviceIsRefused) {
    // An empty maxRegister marks a case the reader must refuse.
    struct Case {
        const char* text;
        std::optional<int> maxRegister; // nullopt: refused
    } cases[] = {
        {"0", 0},
        {"255", 255},
        {" 7 ", 7},
        {"$0F", 15},
        {"0x10", 16},
        {"+3", 3},
        {"abc", 255},
        {"", 255},
        {"-1", {}},
        {"256", {}},
        {"300", {}},
        {"$100", {}},
        {"99999999999", {}},
        {"-0x1", {}},
        // Any number of digits is a number.
        {"9999999999999999", {}},
        {"00000000000000000000255", 255},
        {"0000000000000000000256", {}},
        {"-1000000000000000000000", {}},
        {"$FFFFFFFFFFFFFFFFFFFF", {}},
    };
    // Blanks around the number, a leading '+' and the prefixes "$" and "0x" for hex are all
    // accepted. Text that is no number, or empty text, falls back to 255 instead of being refused.
    // Values below 0 or above 255 are refused however many digits they have, while leading zeros
    // do not count. The error quotes the text trimmed.
    for (const Case& c : cases) {
        const ReadResult read =
            readDefinition(QByteArray("[Device Data]\r\nMaxRegister=") + c.text + "\r\n");
        EXPECT_EQ(read.ok, c.maxRegister.has_value()) << c.text;
        if (c.maxRegister)
            EXPECT_EQ(read.device.maxRegister, *c.maxRegister) << c.text;
        else
            EXPECT_EQ(read.error,
                      QStringLiteral("its MaxRegister %1 lies outside 0 to 255 (a device "
                                     "has at most 256 registers)")
                          .arg(QString(c.text).trimmed()))
                << c.text;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.def");
    put(path, "[Device Data]\nMaxRegister=1000\n");
    // loadDefinition puts the file's name, without its folder, and "was not opened: " before the
    // reader's error.
    EXPECT_EQ(loadDefinition(path).error,
              "wide.def was not opened: its MaxRegister 1000 lies outside 0 to 255 (a device has "
              "at most 256 registers)");
}

TEST(DeviceDefinitionFile, SavesMergeAndNeverDestroyTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chip.def");
    // The old file holds a comment and a key the device does not know, Vendor. The Update must
    // keep both.
    put(path, "; kept\r\n[Device Data]\r\nName=Old\r\nVendor=Acme\r\n");
    ASSERT_TRUE(saveDefinition(path, smallDevice(), SaveKind::Update).ok);
    const QByteArray merged = contents(path);
    // Name is replaced in place after the comment. Vendor stays, and Address and MaxRegister are
    // added after the last key of Device Data, ahead of the new register sections.
    EXPECT_TRUE(merged.startsWith("; kept\r\n[Device Data]\r\nName=Probe\r\nVendor=Acme\r\n"
                                  "Address=A0\r\nMaxRegister=3\r\n[Register Data]\r\n"));

    const QByteArray old = contents(path);
    for (const bool exportFile : {false, true}) {
        SafeFile::Outcome saved;
        {
            // The limit lives only inside this block: the file can then be read back and compared
            // without it.
            const FileSizeLimit limit(64);
            ASSERT_TRUE(limit.active());
            saved = exportFile ? saveRegisterText(path, bigDevice())
                               : saveDefinition(path, bigDevice(), SaveKind::Replace);
        }
        // Both the export and a Replace save fail with the message "File too large". The old bytes
        // stay as they were, and the folder holds chip.def alone, so no partly written file is
        // left beside it.
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.message, "chip.def was not saved: File too large");
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chip.def"});
    }
    // A file that is there but is no regular file is never merged into or replaced.
    const QString folder = dir.filePath("folder.def");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A folder whose name ends in .def is neither merged into nor replaced, and stays a folder.
    EXPECT_FALSE(saveDefinition(folder, smallDevice(), SaveKind::Update).ok);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(IniProfile, EveryLineEndAndEncodingReadsTheSame) {
    // The same profile in every form a file can take: each reads alike and is written back in
    // its own form.
    const QString name = QStringLiteral("Gr\u00FC\u00DFe \u20AC");
    // The bytes start with the byte-order mark for the chosen order, then each UTF-16 code unit
    // low byte first or high byte first. Every character of name fits in one unit.
    const auto utf16 = [](const QString& text, bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        for (const QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            bytes.append(little ? lo : hi).append(little ? hi : lo);
        }
        return bytes;
    };
    // written is what every form must give back after Address is added. Code-page files come back
    // with CR LF even when they were read with LF or CR only.
    const QString text = "[Device Data]\r\nName=" + name + "\r\nMaxRegister=3\r\n";
    const QString written = text + "Address=A4\r\n";
    struct Case {
        const char* form;
        QByteArray bytes;
        QByteArray writtenBack;
    } cases[] = {
        {"Windows-1252, CR LF", toWindows1252(text), toWindows1252(written)},
        {"Windows-1252, LF", toWindows1252(QString(text).remove('\r')), toWindows1252(written)},
        {"Windows-1252, CR", toWindows1252(QString(text).remove('\n')), toWindows1252(written)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), "\xEF\xBB\xBF" + written.toUtf8()},
        {"UTF-16 LE", utf16(text, true), utf16(written, true)},
        {"UTF-16 BE", utf16(text, false), utf16(written, false)},
    };
    // Each form must parse without a problem and give the same values. The byte-order mark or
    // encoding a form came in is written back, and readDefinition accepts it too.
    for (const Case& c : cases) {
        IniProfile profile = IniProfile::parse(c.bytes);
        EXPECT_TRUE(profile.problem().isEmpty()) << c.form;
        EXPECT_EQ(profile.value("Device Data", "Name"), name) << c.form;
        EXPECT_EQ(profile.value("Device Data", "MaxRegister"), "3") << c.form;
        profile.writeString("Device Data", "Address", "A4");
        EXPECT_EQ(profile.bytes(), c.writtenBack) << c.form;
        const ReadResult read = readDefinition(c.bytes);
        ASSERT_TRUE(read.ok) << c.form;
        EXPECT_EQ(read.device.name, name) << c.form;
        EXPECT_EQ(read.device.maxRegister, 3) << c.form;
    }
    // UTF-16 without its mark is refused, never read as a file without keys.
    const ReadResult unmarked = readDefinition(utf16(text, true).mid(2));
    EXPECT_FALSE(unmarked.ok);
    EXPECT_EQ(unmarked.error,
              "it holds NUL bytes, which are no text (a UTF-16 text needs its byte-order mark)");
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.def");
    put(path, utf16(text, true).mid(2));
    EXPECT_EQ(loadDefinition(path).error,
              "wide.def was not opened: it holds NUL bytes, which are no text (a UTF-16 text "
              "needs its byte-order mark)");
    // Nor is a save merged into it: the file stays as it was.
    const SafeFile::Outcome saved = saveDefinition(path, smallDevice(), SaveKind::Update);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, "wide.def was not saved: it holds NUL bytes, which are no text (a "
                             "UTF-16 text needs its byte-order mark)");
    EXPECT_EQ(contents(path), utf16(text, true).mid(2));
}

TEST(DeviceDefinitionFile, CharactersWindows1252LacksAreKept) {
    Device device = smallDevice();
    // Omega and a character outside 16 bits have no Windows-1252 byte. The whole file is then
    // written as UTF-16 LE with its mark, and "[D" shows up as '[', NUL, 'D', NUL.
    device.descriptions[1] = QStringLiteral("\u03A9 load \U0001F50B");
    const QByteArray bytes = writeDefinition({}, device, SaveKind::Replace);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE[\0D\0", 6)));
    const ReadResult read = readDefinition(bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.device.descriptions[1], device.descriptions[1]);
    // The description of register 2, which the code page could hold, reads back unchanged from the
    // UTF-16 file too.
    EXPECT_EQ(read.device.descriptions[2], device.descriptions[2]);
}

TEST(IniProfile, WrittenInTheCodePageOnlyWhenEveryCharacterReadsBack) {
    // form labels the case in failure messages.
    struct Case {
        const char* form;
        QString value;
        QByteArray codePage; // the line as Windows-1252; empty: written as UTF-16 instead
    } cases[] = {
        {"ASCII", "plain ?", "k=plain ?"},
        {"letters and signs of the code page", QStringLiteral("Gr\u00FC\u00DFe \u20AC\u2122\u00FF"),
         "k=Gr\xFC\xDF"
         "e \x80\x99\xFF"},
        {"a byte the code page leaves undefined", QStringLiteral("\u0081\u009D"), "k=\x81\x9D"},
        {"a control the code page lacks", QStringLiteral("\u0080"), ""},
        {"a letter the code page lacks", QStringLiteral("\u0100"), ""},
        {"a character outside 16 bits", QStringLiteral("\U0001F50B"), ""},
        {"half a UTF-16 pair", QString(QChar(0xD800)), ""},
        {"a NUL, read from a marked file", QString::fromLatin1("a\0b", 3), ""},
    };
    // The code page is used only when its bytes read back to the same text. U+0081 and U+009D,
    // which it leaves undefined, go out as bytes 81 and 9D. U+0080 can't go out as byte 80, which
    // reads as €. U+0100, a character outside 16 bits and a lone half of a pair have no byte. A
    // NUL byte would make the reader refuse the file. Each of these makes the whole profile UTF-16
    // LE.
    for (const Case& c : cases) {
        IniProfile profile = IniProfile::parse("[S]\r\n");
        profile.writeString("S", "k", c.value);
        const QByteArray bytes = profile.bytes();
        if (!c.codePage.isEmpty()) {
            EXPECT_EQ(bytes, "[S]\r\n" + c.codePage + "\r\n") << c.form;
        } else {
            EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE[\0S\0", 6))) << c.form;
        }
        // Whatever the encoding chosen, the value must read back exactly.
        EXPECT_EQ(IniProfile::parse(bytes).value("S", "k"), c.value) << c.form;
    }
}

TEST(DeviceDefinitionFile, SaveAsEmptiesEveryRegisterDataSection) {
    const QByteArray twice = "[Register Data]\r\n0=11\r\n[Register Description]\r\n0=Kept\r\n"
                             "[register data]\r\n0=22\r\n200=C8\r\n";
    Device device = smallDevice();
    device.maxRegister = 0;
    // Both "[Register Data]" and "[register data]" are removed, with the stale 200=C8. Register
    // Description stays in its place with 0 replaced. The new Device Data follows at the end, and
    // then the new Register Data.
    EXPECT_EQ(writeDefinition(twice, device, SaveKind::Replace),
              "[Register Description]\r\n0=Control\r\n[Device Data]\r\nAddress=A0\r\n"
              "MaxRegister=0\r\nName=Probe\r\n[Register Data]\r\n0=12\r\n");
}

TEST(DeviceDefinitionFile, NewKeysGoBeforeBlankLinesAndInLargeFiles) {
    // New keys go after the last line of their section that is not blank, however many keys the
    // section held before.
    QByteArray bytes = "[Register Data]\r\n";
    // 3000 keys and two blank lines after them: the new register keys must still land after x2999
    // and before the blanks.
    for (int i = 0; i < 3000; ++i)
        bytes += "x" + QByteArray::number(i) + "=1\r\n";
    bytes += "\r\n\r\n[Register Description]\r\n\r\n";
    const QByteArray written = writeDefinition(bytes, smallDevice(), SaveKind::Update);
    // In "[Register Description]", which holds only a blank line, the keys go straight after the
    // header and the blank follows them. Device Data is new and is appended after that blank line.
    EXPECT_TRUE(written.contains("x2999=1\r\n0=12\r\n1=3C\r\n2=FF\r\n3=FF\r\n\r\n\r\n"
                                 "[Register Description]\r\n0=Control\r\n"));
    EXPECT_TRUE(written.endsWith("3=Undefined Register\r\n\r\n[Device Data]\r\nAddress=A0\r\n"
                                 "MaxRegister=3\r\nName=Probe\r\n"));
    const ReadResult read = readDefinition(written);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.device.values[1], "3C");
}

TEST(DeviceDefinitionFile, ASaveNeverWritesAFileTheReaderRefuses) {
    QTemporaryDir dir;
    const QString path = dir.filePath("near.def");
    // A hand-made file just under the limit: the device's keys would take it over.
    QByteArray old = "; notes\r\n";
    // Each added line is 64 bytes ("; ", 60 letters, CR LF), so the loop stops within 100 bytes of
    // MaxFileBytes.
    while (old.size() < MaxFileBytes - 100)
        old += "; " + QByteArray(60, 'n') + "\r\n";
    put(path, old);
    const SafeFile::Outcome saved = saveDefinition(path, bigDevice(), SaveKind::Update);
    // This builds the same bytes the save would merge, and the ASSERT makes sure the case really
    // goes over the limit.
    const qint64 wouldBe = writeDefinition(old, bigDevice(), SaveKind::Update).size();
    ASSERT_GT(wouldBe, MaxFileBytes);
    EXPECT_FALSE(saved.ok);
    // The message gives the size the file would have had. The limit it quotes, 1048576, must match
    // MaxFileBytes.
    EXPECT_EQ(saved.message, QStringLiteral("near.def was not saved: it would hold %1 bytes, more "
                                            "than the 1048576 bytes a file of this kind can hold")
                                 .arg(wouldBe));
    EXPECT_EQ(contents(path), old);
    // A save that fits is written, and opens again.
    put(path, old.left(MaxFileBytes - 20000));
    ASSERT_TRUE(saveDefinition(path, bigDevice(), SaveKind::Update).ok);
    EXPECT_TRUE(loadDefinition(path).ok);
}

TEST(DeviceDefinitionFile, PrintoutLines) {
    // The address gets a 0x prefix. Each register line holds "  0x", two hex digits, five blanks,
    // the value, four blanks and ';' with the description. Descriptions keep their characters,
    // since these lines are text, not code-page bytes.
    EXPECT_EQ(printLines(smallDevice()),
              QStringList({"Device Name is: Probe", "Device Address is: 0xA0",
                           "Register  Value  Register Description", "  0x00     12    ;Control",
                           "  0x01     3C    ;Undefined Register", "  0x02     FF    ;Grüße 5 €",
                           "  0x03     FF    ;Undefined Register"}));
}

namespace {
// Each case keeps its settings in a folder of its own: the cases of this program run in parallel.
class RecentFilesTest : public ::testing::Test {
protected:
    // QSettings' user-scope files, native and INI, are pointed into this case's temporary folder.
    // clear() then removes anything left under the organization and application names.
    void SetUp() override {
        ASSERT_TRUE(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings("Wrenfield", "Kelmora").clear();
    }
    // The folder must outlive every QSettings object a case opens, so it belongs to the fixture.
    QTemporaryDir settingsFolder_;
    // Gives the MRUS group as "key=value" pairs sorted by key, so comparisons don't depend on the
    // order QSettings lists keys. The keys appear as written, so their spelling is checked too.
    static QStringList stored() {
        QSettings settings("Wrenfield", "Kelmora");
        settings.beginGroup("MRUS");
        QStringList keys = settings.childKeys();
        keys.sort();
        QStringList pairs;
        for (const QString& key : keys)
            pairs << key + "=" + settings.value(key).toString();
        return pairs;
    }
};
} // namespace

TEST_F(RecentFilesTest, OrderMoveToTopAndTheFifthDropsTheOldest) {
    RecentFiles list;
    // Loading empty settings gives an empty list, and it does not count as changed.
    list.load();
    EXPECT_TRUE(list.names().isEmpty());
    EXPECT_FALSE(list.changed());
    for (const char* name : {"/d/a.def", "/d/b.def", "/d/c.def", "/d/R&D.def"})
        list.update(name);
    EXPECT_EQ(list.names(), QStringList({"/d/R&D.def", "/d/c.def", "/d/b.def", "/d/a.def"}));
    // "/D/B.DEF" matches "/d/b.def" without regard to case. The entry moves to the top and takes
    // the new spelling; no second entry is added.
    list.update("/D/B.DEF"); // the same file, found without regard to case
    EXPECT_EQ(list.names(), QStringList({"/D/B.DEF", "/d/R&D.def", "/d/c.def", "/d/a.def"}));
    // A fifth distinct name pushes out the oldest, "/d/a.def", so the list holds four names.
    list.update("/d/e.def");
    EXPECT_EQ(list.names(), QStringList({"/d/e.def", "/D/B.DEF", "/d/R&D.def", "/d/c.def"}));
    // write stores the names as mru1 to mruN in list order, together with numMRUs.
    list.write();
    EXPECT_EQ(stored(), QStringList({"mru1=/d/e.def", "mru2=/D/B.DEF", "mru3=/d/R&D.def",
                                     "mru4=/d/c.def", "numMRUs=4"}));
    RecentFiles again;
    again.load();
    EXPECT_EQ(again.names(), list.names());
    // remove also matches without regard to case, and it marks the list changed so that write
    // stores it.
    again.remove("/d/r&d.def");
    EXPECT_TRUE(again.changed());
    again.write();
    // After the removal mru4 is gone from the settings, not left behind with the old name.
    EXPECT_EQ(stored(),
              QStringList({"mru1=/d/e.def", "mru2=/D/B.DEF", "mru3=/d/c.def", "numMRUs=3"}));
}

TEST_F(RecentFilesTest, NamesOfAnyCaseAreReadAndReplaced) {
    {
        // The keys are spelled in mixed case and leave a gap at 3, while NUMMRUS says there are
        // three.
        QSettings settings("Wrenfield", "Kelmora");
        settings.beginGroup("MRUS");
        settings.setValue("MRU1", "/x/one.def");
        settings.setValue("Mru2", "/x/two.def");
        settings.setValue("mru4", "/x/after-a-gap.def"); // not read: MRU3 is missing
        settings.setValue("NUMMRUS", 3);
    }
    RecentFiles list;
    list.load();
    // Reading stops at the first missing index, so "after-a-gap" is not read and the list holds
    // two names.
    EXPECT_EQ(list.names(), QStringList({"/x/one.def", "/x/two.def"}));
    // An unchanged list writes nothing, so all four keys set above are still there.
    list.write(); // unchanged: nothing written
    EXPECT_EQ(stored().size(), 4);
    list.update("/x/two.def");
    // Writing after a change replaces the mixed-case keys with "mruN" and "numMRUs" and drops the
    // key read past the gap. Only three pairs remain.
    list.write();
    EXPECT_EQ(stored(), QStringList({"mru1=/x/two.def", "mru2=/x/one.def", "numMRUs=2"}));
}
