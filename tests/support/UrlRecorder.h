#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records the URLs handed to the desktop (QDesktopServices::setUrlHandler(scheme, &r, "open")).
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
