// The screenshot programs save each picture whole, through the safe writer: a save that fails
// part-way keeps the picture that was there and leaves no half-written file beside it.

#include "support/FullDisk.h"
#include "tools/screenshot/ShotCommon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A picture whose PNG is some kilobytes: bands of colours that do not compress to nothing.
QPixmap bandedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (y * 53) & 0xFF));
    return QPixmap::fromImage(image);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ShotSaveTest : public QObject {
    Q_OBJECT
private slots:
    void savesThePictureAsPng() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kelmora-frame.png"));
        const QPixmap picture = bandedPicture(64, 48);
        QVERIFY(saveShot(picture, path));
        QCOMPARE(contents(path).left(8), QByteArray("\x89PNG\r\n\x1A\n", 8));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture.toImage());
    }

    void failedSaveKeepsTheOldPicture() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kelmora-frame.png"));
        QVERIFY(saveShot(bandedPicture(8, 8), path));
        const QByteArray old = contents(path);
        const QPixmap larger = bandedPicture(200, 200);
        {
            // The new picture's PNG is far larger than this, so its write stops part-way.
            FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            QVERIFY(!saveShot(larger, path));
        }
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kelmora-frame.png")});
    }
};

QTEST_MAIN(ShotSaveTest)
#include "ShotSaveTest.moc"
