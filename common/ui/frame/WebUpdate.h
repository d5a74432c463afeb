#pragma once
// The Help menu's web update: asks before it connects, fetches the update description from the
// program's update server, and when it names a newer version asks again, downloads the file into
// a download folder and keeps it only when its SHA-256 matches the description. It never runs
// what it downloaded; the user installs it.
//
// The update server's base address is the setting WebUpdate/BaseAddress of the program's key
// (no default: without it the update says so and stops). Addresses must use HTTPS; plain HTTP
// is accepted only for the loopback address (a local test server).
//
// The update description is an INI text:
//   [Update]
//   Version=6.1.0
//   File=Kelmora-6.1.0.tar.gz        (relative to the description, or a full address)
//   SHA256=<64 hex digits>
//   Notes=One line shown with the offer  (optional)

#include <QObject>
#include <QString>
#include <QUrl>

class QIODevice;
class QCryptographicHash;

struct WebUpdateSpec {
    QString program;         // the name the messages use: "Kelmora"
    QString descriptionPath; // "/Downloads/Kelmoracaldrin/V6/Kelmora_V6_Update.inf"
    QString currentVersion;  // the build's version
    QString organisation;    // the settings key
    QString application;
};

struct UpdateDescription {
    QString version;
    QString file;
    QByteArray sha256; // lower-case hex
    QString notes;
};

class WebUpdate : public QObject {
    Q_OBJECT
public:
    enum class Result {
        NotConfigured,    // no base address set
        UnsafeAddress,    // an address that is neither HTTPS nor loopback
        Declined,         // the user did not want to connect
        Failed,           // the server or the description failed
        UpToDate,         // nothing newer
        DownloadDeclined, // the user did not want the newer version
        ChecksumMismatch, // downloaded, discarded
        Downloaded,       // downloaded and verified
    };

    static constexpr qint64 MaxDescriptionBytes = 64 * 1024;
    static constexpr qint64 MaxDownloadBytes = 1024LL * 1024 * 1024;

    explicit WebUpdate(WebUpdateSpec setup, QObject* parent = nullptr);

    // The folder downloads go to; by default <temporary folder>/<application>-update.
    void setDownloadFolder(const QString& folder) { downloadFolder_ = folder; }
    QString downloadFolder() const;

    // Runs the whole update with its questions through the dialog seam.
    Result run(QWidget* parent);
    QString downloadedFile() const { return downloadedFile_; }

    static QString baseAddressKey() { return QStringLiteral("WebUpdate/BaseAddress"); }
    // HTTPS anywhere, HTTP only to the loopback address.
    static bool isAllowedUrl(const QUrl& url);
    static bool parseDescription(const QByteArray& text, UpdateDescription& description);

private:
    // Fetches `url` into `sink` (hashing into `hash` when given), at most `limit` bytes.
    bool fetch(const QUrl& url, QIODevice& sink, qint64 limit, QCryptographicHash* hash,
               QString& error);

    WebUpdateSpec setup_;
    QString downloadFolder_;
    QString downloadedFile_;
};
