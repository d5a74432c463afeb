#pragma once
// Writes that fail part-way, for real, for the tests of every file writer.
//
// FileSizeLimit: a file size limit (RLIMIT_FSIZE) on this process, with SIGXFSZ ignored, so that
// a write past `bytes` fails with EFBIG ("File too large") after the bytes below the limit were
// written. Works for every user; restores the limit when it ends.
//
// SmallTmpfs: a tmpfs of a few pages mounted on a temporary folder, filled up to `free` bytes,
// so that a write fails with ENOSPC ("No space left on device"). Mounting needs privileges:
// mounted() says whether it worked (tests skip that case otherwise).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

class SmallTmpfs {
public:
    explicit SmallTmpfs(int kilobytes = 64) {
        if (!dir_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Fills the file system with a filler file until at most `free` bytes are left.
    bool fillUpTo(qint64 free) {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size() && filler.flush()) {
        }
        filler.close();
        // Give back whole pages until `free` bytes are free again.
        const qint64 size = filler.size();
        const qint64 keep = size - (free / 4096) * 4096;
        return filler.resize(keep > 0 ? keep : 0);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
