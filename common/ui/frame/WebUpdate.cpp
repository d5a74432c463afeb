/*
 * Looks for a program update on a configured server and downloads it. run reads the base address
 * from QSettings, builds the description URL and asks the user first. It then fetches and parses a
 * small INI-style description, compares versions and, after a second question, calls download.
 * fetch is the one transfer routine: it streams the reply into a caller's sink under a byte limit,
 * follows only allowed redirects and waits in a local event loop. download writes into a fresh
 * temporary folder, checks SHA-256 while streaming and again on the file read back, and keeps the
 * folder only when both match.
 */
#include "ui/frame/WebUpdate.h"

#include "images/SafeFile.h"
#include "ui/frame/DialogSeam.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTemporaryDir>
#include <QVersionNumber>

namespace {
// The timeout of 30000 ms for each transfer is set through setTransferTimeout.
constexpr int TransferTimeoutMs = 30000;

// Matches "localhost" by name, or a literal loopback address. Other host names are not resolved.
bool isLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

WebUpdate::WebUpdate(WebUpdateSpec setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)) {}

QString WebUpdate::downloadParent() const {
    return downloadParent_.isEmpty() ? QDir::tempPath() : downloadParent_;
}

bool WebUpdate::isAllowedUrl(const QUrl& url) {
    // Also refuses a URL without a host, even if it is https.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url));
}

bool WebUpdate::parseDescription(const QByteArray& text, UpdateDescription& description) {
    // The output is reset first, so a rejected text leaves no values from an earlier call.
    description = {};
    QString section;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray raw : lines) {
        const QString line = QString::fromUtf8(raw.trimmed());
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section names are lowercased, so [Update] counts too. Keys outside the update
            // section are ignored.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const auto equals = line.indexOf(QLatin1Char('='));
        // `equals <= 0` skips lines without '=' and lines that start with it, which would give an
        // empty key.
        if (section != QLatin1String("update") || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        // A later duplicate key overwrites an earlier one.
        if (key == QLatin1String("version"))
            description.version = value;
        else if (key == QLatin1String("file"))
            description.file = value;
        else if (key == QLatin1String("sha256"))
            description.sha256 = value.toLower().toLatin1();
        else if (key == QLatin1String("notes"))
            description.notes = value;
    }
    static const QByteArray hexDigits("0123456789abcdef");
    // The text is valid only with exactly 64 hex digits (case already folded), a non-empty file
    // and a version that QVersionNumber can parse. Notes are optional.
    bool hashOk = description.sha256.size() == 64;
    for (char c : description.sha256)
        hashOk = hashOk && hexDigits.contains(c);
    return hashOk && !description.file.isEmpty() &&
           !QVersionNumber::fromString(description.version).isNull();
}

bool WebUpdate::fetch(const QUrl& url, qint64 limit,
                      const std::function<bool(const QByteArray&)>& sink, QString& error) {
    QNetworkAccessManager manager;
    // Loopback requests bypass any proxy the system has configured.
    if (isLoopback(url))
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    // With this policy each redirect waits until redirectAllowed is emitted, which the handler
    // below does only for targets that isAllowedUrl accepts.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    qint64 received = 0;
    bool tooLarge = false;
    bool unsafeRedirect = false;
    bool sinkFailed = false;
    connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& target) {
        if (isAllowedUrl(target)) {
            emit reply->redirectAllowed();
        } else {
            unsafeRedirect = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // The limit counts bytes actually received, so a server that omits or understates its size
        // is still cut off once the total passes the limit.
        if (received > limit) {
            tooLarge = true;
            reply->abort();
            return;
        }
        // A sink that returns false aborts the transfer, and the reason below becomes the storage
        // failure.
        if (!sink(chunk)) {
            sinkFailed = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished needs no loop. User input is excluded during the wait,
    // while other events keep being processed.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = false;
    // The own flags are checked before reply->error(), because each abort also sets an
    // operation-cancelled error whose text would hide the real reason.
    if (sinkFailed)
        error = tr("it could not be stored");
    else if (tooLarge)
        error = tr("the answer is larger than expected");
    else if (unsafeRedirect)
        error = tr("the server redirected to an address that is not secure");
    else if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else if (httpStatus < 200 || httpStatus > 299)
        error = tr("the server answered %1").arg(httpStatus);
    else
        ok = true;
    // deleteLater rather than delete, since the reply may still be in the middle of delivering its
    // signals.
    reply->deleteLater();
    return ok;
}

WebUpdate::Result WebUpdate::run(QWidget* parent) {
    // Cleared first, and set only when a download has been verified, so it never names a file from
    // an earlier run.
    downloadedFile_.clear();
    DialogSeam& seam = dialogs();
    QSettings settings(setup_.organisation, setup_.application);
    QString base = settings.value(baseAddressKey()).toString().trimmed();
    if (base.isEmpty()) {
        seam.inform(parent, tr("No update server is set up for %1.\n\nTo look for updates, set "
                               "%2 in %3 to the address of the update server.")
                                .arg(setup_.program, baseAddressKey(), settings.fileName()));
        return Result::NotConfigured;
    }
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl descriptionUrl(base + setup_.descriptionPath);
    if (!isAllowedUrl(descriptionUrl)) {
        seam.error(parent, tr("The update server address %1 is not a secure (HTTPS) address; "
                              "%2 does not connect to it.")
                               .arg(base, setup_.program));
        return Result::UnsafeAddress;
    }
    // Nothing is fetched until the user answers Yes.
    if (seam.ask(parent,
                 tr("%1 will connect to %2 to look for a new version.\n\nConnect now?")
                     .arg(setup_.program, descriptionUrl.host()),
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return Result::Declined;

    QByteArray text;
    QString error;
    const auto collect = [&text](const QByteArray& piece) {
        text += piece;
        return true;
    };
    if (!fetch(descriptionUrl, MaxDescriptionBytes, collect, error)) {
        seam.error(parent, tr("The update information could not be fetched: %1.").arg(error));
        return Result::Failed;
    }
    UpdateDescription description;
    if (!parseDescription(text, description)) {
        seam.error(parent, tr("The update information from the server is not valid."));
        return Result::Failed;
    }
    const QVersionNumber offered = QVersionNumber::fromString(description.version);
    // An equal or older offer counts as up to date. The comparison is numeric by segment, so
    // offering 1.4 against a current 1.10 reports up to date.
    if (offered <= QVersionNumber::fromString(setup_.currentVersion)) {
        seam.inform(
            parent,
            tr("%1 is up to date (version %2).").arg(setup_.program, setup_.currentVersion));
        return Result::UpToDate;
    }
    QString offer = tr("Version %1 of %2 is available (this is version %3).")
                        .arg(description.version, setup_.program, setup_.currentVersion);
    if (!description.notes.isEmpty())
        offer += QStringLiteral("\n\n") + description.notes;
    offer += tr("\n\nDownload it now?");
    if (seam.ask(parent, offer, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return Result::DownloadDeclined;

    const QUrl fileUrl = descriptionUrl.resolved(QUrl(description.file));
    // Only the last path segment becomes the local name, so directory parts in the URL cannot
    // choose where the file is written.
    QString fileName = QFileInfo(fileUrl.path()).fileName();
    // A path ending in a slash gives an empty name, and names starting with a dot are refused as
    // well.
    if (!isAllowedUrl(fileUrl) || fileName.isEmpty() || fileName.startsWith(QLatin1Char('.'))) {
        seam.error(parent, tr("The update information names a download that %1 does not fetch.")
                               .arg(setup_.program));
        return Result::Failed;
    }
    return download(parent, description, fileUrl, fileName);
}

WebUpdate::Result WebUpdate::download(QWidget* parent, const UpdateDescription& description,
                                      const QUrl& fileUrl, const QString& fileName) {
    DialogSeam& seam = dialogs();
    // A folder of its own, made anew with a name nobody knows beforehand and open to this user
    // alone: no other user can have prepared it, or replace the file in it.
    QTemporaryDir folder(
        QDir(downloadParent()).filePath(setup_.application + QStringLiteral("-update-XXXXXX")));
    if (!folder.isValid()) {
        seam.error(parent,
                   tr("No download folder can be created in %1: %2.")
                       .arg(QDir::toNativeSeparators(downloadParent()), folder.errorString()));
        return Result::Failed;
    }
    const QString target = folder.filePath(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QString error;
    {
        // The writer lives in its own block and is destroyed before the file is opened again for
        // the read-back.
        SafeFile::Writer file(target);
        // Each piece is hashed before it is written, so the hash covers exactly the bytes
        // received.
        const auto store = [&](const QByteArray& piece) {
            hash.addData(piece);
            return file.write(piece);
        };
        if (!fetch(fileUrl, MaxDownloadBytes, store, error)) {
            // When the writer itself failed, commit's message replaces the transfer error text.
            if (file.failed())
                error = file.commit().message; // names the file and the reason
            seam.error(parent, tr("The update could not be downloaded: %1.").arg(error));
            return Result::Failed;
        }
        // A mismatch returns before commit, and the temporary folder is then removed.
        if (hash.result().toHex() != description.sha256) {
            seam.error(parent, tr("The downloaded file does not match the SHA-256 checksum of "
                                  "the update information and was discarded."));
            return Result::ChecksumMismatch;
        }
        const SafeFile::Outcome stored = file.commit();
        if (!stored.ok) {
            seam.error(parent, tr("The update could not be downloaded: %1.").arg(stored.message));
            return Result::Failed;
        }
    }
    // What counts is what is on the disk: read it back.
    QFile written(target);
    QCryptographicHash onDisk(QCryptographicHash::Sha256);
    // Fails when the file cannot be opened, cannot be read to its end, or hashes to a different
    // value.
    if (!written.open(QIODevice::ReadOnly) || !onDisk.addData(&written) ||
        onDisk.result().toHex() != description.sha256) {
        seam.error(parent, tr("The downloaded file, read back from %1, does not match the "
                              "SHA-256 checksum of the update information and was discarded.")
                               .arg(QDir::toNativeSeparators(folder.path())));
        return Result::ChecksumMismatch;
    }
    written.close();
    folder.setAutoRemove(false); // verified: it stays for the user
    // Set only after both checksums matched.
    downloadedFile_ = target;
    seam.inform(parent,
                tr("Version %1 was downloaded and its SHA-256 checksum verified:\n%2\n\n"
                   "To install it, close %3 and run the installer from there.")
                    .arg(description.version, QDir::toNativeSeparators(target), setup_.program));
    return Result::Downloaded;
}
