#pragma once
// The Help menu's web update: asks before it connects, fetches the update description from the
// program's update server, and when it names a newer version asks again (the description's texts
// shown as plain text), downloads the file into a new private folder (only this user can enter
// it, its name is not known in advance) and keeps it only when every byte reached the disk and
// the file, read back from the disk, has the SHA-256 of the description. It never runs what it
// downloaded; the user installs it.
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

#include <functional>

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

    // Each download goes to a new private folder <application>-update-XXXXXX in this folder;
    // by default the system's temporary folder.
    void setDownloadParent(const QString& folder) { downloadParent_ = folder; }
    QString downloadParent() const;

    // Runs the whole update with its questions through the dialog seam.
    Result run(QWidget* parent);
    QString downloadedFile() const { return downloadedFile_; }

    static QString baseAddressKey() { return QStringLiteral("WebUpdate/BaseAddress"); }
    // HTTPS anywhere, HTTP only to the loopback address.
    static bool isAllowedUrl(const QUrl& url);
    static bool parseDescription(const QByteArray& text, UpdateDescription& description);

private:
    // Fetches `url`, at most `limit` bytes, handing each piece to `sink`; a sink that returns
    // false stops the transfer.
    bool fetch(const QUrl& url, qint64 limit, const std::function<bool(const QByteArray&)>& sink,
               QString& error);
    Result download(QWidget* parent, const UpdateDescription& description, const QUrl& fileUrl,
                    const QString& fileName);

    WebUpdateSpec setup_;
    QString downloadParent_;
    QString downloadedFile_;
};
