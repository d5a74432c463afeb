// The web update against a small HTTP server on 127.0.0.1: questions first, the description,
// the version check, the download with its SHA-256 and what stays on disk.

#include "support/FullDisk.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/WebUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include <unistd.h>

namespace {
// Serves fixed bodies by path; everything else is 404. Runs on the test's thread, served by the
// event loop the update waits in.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    // Response bodies keyed by the exact path from the request line. A path not in the map gets a
    // 404 whose body is "missing", so a test can make the description or the file absent just by
    // not registering it.
    std::map<QByteArray, QByteArray> bodies;
    // Each complete request adds one path here, in arrival order. The tests use it to count how
    // many requests an update made and to check that the first one was the description.
    QList<QByteArray> requested;

    // Port 0 lets the system choose a free port, so every server in these tests listens on its own
    // port. base() reads back the port that was chosen.
    LoopbackServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // A single newConnection signal can stand for several queued connections, so the loop
            // drains them all. Each socket is then answered from its own readyRead signals.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }
    // Gives the loopback address with the chosen port and no trailing slash. setBase() stores it
    // as the update's base address.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    // A request may arrive spread over several readyRead signals. Its bytes therefore collect in
    // pending_ until the blank line that ends the headers; only then is it answered, once, and the
    // socket closed.
    void serve(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // In a request line such as "GET /path HTTP/1.1", the second space-separated token is the
        // path. If that token is missing, value(1) gives an empty array, which matches no body and
        // so gets a 404.
        const QByteArray path = request.split(' ').value(1);
        requested << path;
        const auto found = bodies.find(path);
        const QByteArray status = found != bodies.end() ? "200 OK" : "404 Not Found";
        const QByteArray body = found != bodies.end() ? found->second : QByteArray("missing");
        // Content-Length tells the client where the body ends. Connection: close tells it that
        // this socket will not carry another request.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // The socket is closed after the reply is queued and is deleted later, once it reports
        // disconnected.
        socket->disconnectFromHost();
        // The buffer for this socket is dropped once it has been answered, so the map only holds
        // sockets that are still in the middle of a request.
        pending_.remove(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    // The bytes received so far on each socket whose request headers are not yet complete.
    QHash<QTcpSocket*, QByteArray> pending_;
};

// The path the update fetches its description from. Every test registers the description under
// this key, and outcomes() checks that it is always the first request.
const char* const DescriptionPath = "/Downloads/Kelmoracaldrin/V6/Kelmora_V6_Update.inf";

// Builds an INI-style description: a comment line, then an [Update] section with Version, File,
// SHA256 and Notes keys. The tests steer each outcome by choosing the version, the file name and
// the checksum.
QByteArray description(const char* version, const QByteArray& file, const QByteArray& sha,
                       const QByteArray& notes = "Faster memory windows.") {
    return "; update description\n[Update]\nVersion=" + QByteArray(version) + "\nFile=" + file +
           "\nSHA256=" + sha + "\nNotes=" + notes + "\n";
}

// Returns the SHA-256 digest as lower-case hex, the form that goes into the description's SHA256
// key.
QByteArray sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}
} // namespace

class WebUpdateTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;
    QTemporaryDir downloads;
    // A 16-byte line repeated 1000 times gives 16000 bytes. The file-size test limits writes to
    // half of this, 8000 bytes.
    const QByteArray payload = QByteArray("installer bytes\n").repeated(1000);

    // Every update gets the same spec and downloads under the test's own temporary folder. That
    // way downloadFolders() sees everything a run leaves behind.
    std::unique_ptr<WebUpdate> makeUpdate() {
        auto update = std::make_unique<WebUpdate>(
            WebUpdateSpec{"Kelmora", DescriptionPath, "6.0.0", "Quorvel", "Kelmora"});
        update->setDownloadParent(downloads.path());
        return update;
    }
    // The folders the downloads made.
    QStringList downloadFolders() const {
        // Files, folders and links are all listed, so any leftover download folder or planted link
        // shows up. init() empties the folder before each test.
        return QDir(downloads.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Serves the description and the payload and answers Yes to both questions.
    WebUpdate::Result runWith(LoopbackServer& server, ScopedScriptedDialogs& dialogs,
                              const QByteArray& descriptionText, WebUpdate& update) {
        // Registers the description and the 6.1.0 payload, then points the update at this server.
        // The two scripted Yes answers go to the question about connecting and to the download
        // offer, in that order.
        server.bodies[DescriptionPath] = descriptionText;
        server.bodies["/Downloads/Kelmoracaldrin/V6/Kelmora-6.1.0.tar.gz"] = payload;
        setBase(server.base());
        dialogs.answers = {QMessageBox::Yes, QMessageBox::Yes};
        return update.run(nullptr);
    }
    void setBase(const QString& base) {
        // Uses the same organisation and application names as the spec, so the update finds the
        // value there. initTestCase() moves these settings into a temporary folder.
        QSettings("Quorvel", "Kelmora").setValue(WebUpdate::baseAddressKey(), base);
    }

private slots:
    void initTestCase() {
        // Redirects native user-scope settings to a temporary folder, so the tests never read or
        // change the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }
    void init() {
        // Each test starts with no base address and an empty downloads folder. removeRecursively()
        // removes the folder itself as well, which is why mkpath() recreates it.
        QSettings("Quorvel", "Kelmora").clear();
        QDir(downloads.path()).removeRecursively();
        QDir().mkpath(downloads.path());
    }

    void addressesItAccepts() {
        // https is accepted for any host. Plain http is accepted only for loopback hosts: any
        // 127.x.y.z address, localhost or ::1. Other http hosts, other schemes and an https URL
        // without a host are refused.
        const struct {
            const char* url;
            bool allowed;
        } cases[] = {{"https://updates.example/x.inf", true},
                     {"http://127.0.0.1:8080/x", true},
                     {"http://localhost/x", true},
                     {"http://[::1]:99/x", true},
                     {"http://127.5.6.7/x", true},
                     {"http://updates.example/x", false},
                     {"http://10.0.0.1/x", false},
                     {"ftp://updates.example/x", false},
                     {"file:///tmp/x", false},
                     {"https:///x", false}};
        // The URL itself is used as the failure message, so a failing case names itself.
        for (const auto& c : cases)
            QVERIFY2(WebUpdate::isAllowedUrl(QUrl(QString::fromLatin1(c.url))) == c.allowed, c.url);
    }

    void withoutAddressItSaysSo() {
        ScopedScriptedDialogs dialogs;
        const auto update = makeUpdate();
        // With no base address set, run() stops before any network access and shows one message
        // that names the settings key to fill in.
        QCOMPARE(update->run(nullptr), WebUpdate::Result::NotConfigured);
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QVERIFY(dialogs.lastText().contains(QStringLiteral("WebUpdate/BaseAddress")));
    }

    void plainHttpElsewhereIsRefused() {
        ScopedScriptedDialogs dialogs;
        setBase("http://updates.example");
        const auto update = makeUpdate();
        // Plain http to a host that is not loopback is refused before the user is asked anything.
        QCOMPARE(update->run(nullptr), WebUpdate::Result::UnsafeAddress);
        QCOMPARE(dialogs.messages.size(), std::size_t{1}); // no question, no connection
    }

    void askingFirstAndDeclining() {
        LoopbackServer server;
        ScopedScriptedDialogs dialogs;
        setBase(server.base() + "/");
        // The only scripted answer goes to the connect question. No ends the run before any
        // request, so the server sees nothing.
        dialogs.answers.push_back(QMessageBox::No);
        const auto update = makeUpdate();
        QCOMPARE(update->run(nullptr), WebUpdate::Result::Declined);
        QVERIFY(dialogs.lastText().contains(QStringLiteral("Connect now?")));
        QVERIFY(server.requested.isEmpty());
    }

    void outcomes_data() {
        QTest::addColumn<QByteArray>("descriptionText"); // empty: no description on the server
        QTest::addColumn<bool>("acceptDownload");
        QTest::addColumn<int>("result");
        // The number of requests expected: 1 when the run ends after reading the description, 2
        // when it also fetches the file.
        QTest::addColumn<int>("requests");
        const QByteArray good = sha256(payload);
        // The description's version equals the spec's 6.0.0, so the run ends as UpToDate after one
        // request and makes no download offer.
        QTest::newRow("up to date") << description("6.0.0", "Kelmora-6.0.0.tar.gz", good) << true
                                    << int(WebUpdate::Result::UpToDate) << 1;
        QTest::newRow("download declined")
            << description("6.1.0", "Kelmora-6.1.0.tar.gz", good) << false
            << int(WebUpdate::Result::DownloadDeclined) << 1;
        QTest::newRow("downloaded and verified")
            << description("6.1.0", "Kelmora-6.1.0.tar.gz", good) << true
            << int(WebUpdate::Result::Downloaded) << 2;
        QTest::newRow("checksum mismatch")
            << description("6.1.0", "Kelmora-6.1.0.tar.gz", sha256("other")) << true
            << int(WebUpdate::Result::ChecksumMismatch) << 2;
        // The description names 6.1.1, but the server only holds 6.1.0. The second request
        // therefore gets a 404 and the run fails.
        QTest::newRow("file missing on the server")
            << description("6.1.0", "Kelmora-6.1.1.tar.gz", good) << true
            << int(WebUpdate::Result::Failed) << 2;
        // An empty description column means none is registered, so the very first request gets a
        // 404.
        QTest::newRow("no description")
            << QByteArray() << true << int(WebUpdate::Result::Failed) << 1;
        // A description without a SHA256 key fails the run without any download request.
        QTest::newRow("description without checksum")
            << QByteArray("[Update]\nVersion=7.0\nFile=x.tar.gz\n") << true
            << int(WebUpdate::Result::Failed) << 1;
        // A File entry with another scheme is refused, and no second request is made.
        QTest::newRow("download to another scheme")
            << description("6.1.0", "ftp://127.0.0.1/Kelmora.tar.gz", good) << true
            << int(WebUpdate::Result::Failed) << 1;
    }
    void outcomes() {
        QFETCH(QByteArray, descriptionText);
        QFETCH(bool, acceptDownload);
        QFETCH(int, result);
        QFETCH(int, requests);
        LoopbackServer server;
        if (!descriptionText.isEmpty())
            server.bodies[DescriptionPath] = descriptionText;
        server.bodies["/Downloads/Kelmoracaldrin/V6/Kelmora-6.1.0.tar.gz"] = payload;
        ScopedScriptedDialogs dialogs;
        setBase(server.base());
        // The second answer is used only if a download is actually offered.
        dialogs.answers = {QMessageBox::Yes, acceptDownload ? QMessageBox::Yes : QMessageBox::No};
        const auto update = makeUpdate();
        QCOMPARE(int(update->run(nullptr)), result);
        QCOMPARE(server.requested.size(), requests);
        // Every row expects at least one request, and the first one is always the description.
        QCOMPARE(server.requested.front(), QByteArray(DescriptionPath));

        if (result == int(WebUpdate::Result::Downloaded)) {
            const QString target = update->downloadedFile();
            QCOMPARE(QFileInfo(target).fileName(), QString("Kelmora-6.1.0.tar.gz"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), payload);
            // The kept file has no execute permission, and the final message names it by its
            // native path.
            QVERIFY(!QFileInfo(target).isExecutable()); // offered, never run
            QVERIFY(dialogs.lastText().contains(QDir::toNativeSeparators(target)));
        } else {
            QVERIFY(update->downloadedFile().isEmpty());
            // Whatever the outcome other than Downloaded, the downloads folder ends up empty:
            // neither the file nor its folder remains.
            QCOMPARE(downloadFolders(), QStringList()); // nothing unverified stays behind
        }
    }

    // Each download goes to a new folder of its own, which only this user can enter, under a
    // name nobody knows beforehand: a folder or link that someone else prepared under the old
    // fixed name is not used.
    void downloadsIntoAPrivateFolderOfItsOwn() {
        // A link under the old fixed name points to another temporary folder. At the end that
        // folder must hold no files, which shows that neither run wrote through the link.
        const QString planted = QDir(downloads.path()).filePath("Kelmora-update");
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), planted));
        QStringList files;
        for (int run = 0; run < 2; ++run) {
            LoopbackServer server;
            ScopedScriptedDialogs dialogs;
            const auto update = makeUpdate();
            QCOMPARE(runWith(server, dialogs,
                             description("6.1.0", "Kelmora-6.1.0.tar.gz", sha256(payload)),
                             *update),
                     WebUpdate::Result::Downloaded);
            // The folder that holds the downloaded file, which sits directly under the downloads
            // parent.
            const QFileInfo folder(QFileInfo(update->downloadedFile()).path());
            QCOMPARE(folder.dir().path(), downloads.path());
            QVERIFY(folder.fileName().startsWith("Kelmora-update-"));
            QVERIFY(!folder.isSymLink());
            QCOMPARE(folder.ownerId(), uint(getuid()));
            // The user bits are masked out because Qt reports them for the current user. What
            // remains must be exactly owner read, write and execute, with no bits for the group or
            // others.
            QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            files << update->downloadedFile();
        }
        // Both runs download a file with the same name, so different paths mean each run used a
        // folder of its own.
        QVERIFY(files[0] != files[1]);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    }

    // A download that cannot be written whole (the disk fills up) is not kept, and the message
    // names the file and the reason. The payload is smaller than the write buffer, so the
    // failure only shows when the file is flushed.
    void aDownloadThatCannotBeWrittenWholeIsNotKept() {
        LoopbackServer server;
        ScopedScriptedDialogs dialogs;
        const auto update = makeUpdate();
        WebUpdate::Result result;
        {
            // The limit is 8000 of the payload's 16000 bytes and applies only inside this block,
            // so the checks after it run without it.
            const FileSizeLimit limit(static_cast<rlim_t>(payload.size() / 2));
            QVERIFY(limit.active());
            result =
                runWith(server, dialogs,
                        description("6.1.0", "Kelmora-6.1.0.tar.gz", sha256(payload)), *update);
        }
        QCOMPARE(result, WebUpdate::Result::Failed);
        QCOMPARE(dialogs.lastText(), QString("The update could not be downloaded: "
                                             "Kelmora-6.1.0.tar.gz was not saved: File too "
                                             "large."));
        QVERIFY(update->downloadedFile().isEmpty());
        QCOMPARE(downloadFolders(), QStringList());
    }

    // The description's texts are shown as they are: markup in them is no markup, a link no link.
    void theOfferShowsTheDescriptionAsPlainText() {
        LoopbackServer server;
        ScopedScriptedDialogs dialogs;
        const QByteArray notes =
            "<b>Urgent:</b> <a href=\"https://elsewhere.example/\">get it here</a>";
        const auto update = makeUpdate();
        dialogs.answers = {QMessageBox::Yes, QMessageBox::No};
        server.bodies[DescriptionPath] =
            description("6.1.0", "Kelmora-6.1.0.tar.gz", sha256(payload), notes);
        setBase(server.base());
        QCOMPARE(update->run(nullptr), WebUpdate::Result::DownloadDeclined);
        const QString offer = dialogs.lastText();
        // The offer contains the notes character for character, tags included.
        QVERIFY(offer.contains(QString::fromUtf8(notes)));
        // Builds a question box with Yes and No for the offer text. Both the box and its internal
        // label, found by Qt's object name for it, must use plain text, so the tags are shown
        // rather than rendered.
        const auto box = makeMessageBox(nullptr, QMessageBox::Question, {}, offer,
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), offer);
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), offer);
    }
};

QTEST_MAIN(WebUpdateTest)
#include "webupdate_test.moc"
