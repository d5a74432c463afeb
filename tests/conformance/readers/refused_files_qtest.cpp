// Every reader refuses what it cannot read, at once: every Open command of every window (the
// actions named mnuOpen or mnuLoad), given a pipe, a device, a folder or a file larger than any
// format holds, shows one box that names the file and the reason, sends nothing and changes
// nothing in the window; the bench file of ADAPTER_BENCH is refused the same way. A writer stands
// at the pipe while its case runs, so a reader that opens it as a file gets its bytes and an end
// instead of waiting for ever, and the case fails by the window's name; a case that still does not
// return within its time limit ends the test with the window's name.

#include "emulator/BenchFile.h"
#include "support/CatalogWindows.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct BadFile {
    const char* kind;
    QString path;
    const char* reason; // a part of the box's text
};

// A pipe, a device, a folder and a file of 4 GiB and one byte (sparse: it takes no room).
std::vector<BadFile> badFiles(const QTemporaryDir& folder) {
    const QString pipe = folder.filePath(QStringLiteral("pipe.bin"));
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        qFatal("no pipe");
    const QString large = folder.filePath(QStringLiteral("large.bin"));
    QFile file(large);
    if (!file.open(QIODevice::WriteOnly) || !file.resize((qint64{1} << 32) + 1))
        qFatal("no large file");
    const QString sub = folder.filePath(QStringLiteral("folder.bin"));
    QDir().mkpath(sub);
    return {{"pipe", pipe, "not a regular file"},
            {"device", QStringLiteral("/dev/zero"), "not a regular file"},
            {"folder", sub, "not a regular file"},
            {"oversized", large, "more than"}};
}

// What the window shows: its caption, its line edits and the cells its grids show first.
QStringList snapshot(QWidget* window) {
    QStringList shown{window->windowTitle()};
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        shown << edit->text();
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        for (int row = 0; row < std::min(model->rowCount(), 64); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                shown << model->index(row, column).data().toString();
    }
    return shown;
}

// The exceptions: a window and the kind of file its Open takes, with the reason.
struct Exception {
    const char* window;
    const char* kind; // nullptr: every kind
    const char* reason;
};
constexpr Exception exceptions[] = {
    {"kelmora::TfrmSAA1064", "oversized",
     "a data file is read as far as its first record, which is all the window shows: a longer "
     "file costs nothing and is taken as any file is"},
};

// Ends the test, naming the case, when the case has not returned within `seconds`.
class TimeLimit {
public:
    TimeLimit(QByteArray name, int seconds)
        : name_(std::move(name)), watch_([this, seconds] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
                  qFatal("%s did not return within %d s", name_.constData(), seconds);
          }) {}
    ~TimeLimit() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watch_.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    QByteArray name_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watch_;
};

// A writer at the pipe `path` while it lives: whoever opens the pipe to read gets a few bytes and
// then its end, as from a short file.
class PipeWriter {
public:
    explicit PipeWriter(const QString& path)
        : path_(QFile::encodeName(path)), writer_([this] {
              while (!stop_) {
                  const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd < 0) { // no reader yet
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      continue;
                  }
                  static constexpr char bytes[] = "0123456789ABCDEF\n";
                  [[maybe_unused]] const ssize_t written = ::write(fd, bytes, sizeof bytes - 1);
                  ::close(fd);
              }
          }) {}
    ~PipeWriter() {
        stop_ = true;
        writer_.join();
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    QByteArray path_;
    std::atomic<bool> stop_ = false;
    std::thread writer_;
};

bool excepted(const QWidget* window, const char* kind) {
    for (const Exception& e : exceptions)
        if (windowName(window) == e.window && (!e.kind || qstrcmp(e.kind, kind) == 0))
            return true;
    return false;
}

} // namespace

class RefusedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        isolateSettings(settings_);
        // A reader that leaves the pipe while its writer writes must not end the test.
        std::signal(SIGPIPE, SIG_IGN);
    }
    void everyOpenRefuses_data() { addCatalogRows(); }
    void everyOpenRefuses();
    void benchFileRefused();

private:
    QTemporaryDir settings_;
};

void RefusedFilesTest::everyOpenRefuses() {
    OPEN_CATALOG_ROW(open);
    QTemporaryDir folder;
    const std::vector<BadFile> files = badFiles(folder);
    for (QAction* command : open.window->findChildren<QAction*>()) {
        if (command->objectName() != QLatin1String("mnuOpen") &&
            command->objectName() != QLatin1String("mnuLoad"))
            continue;
        for (const BadFile& bad : files) {
            if (excepted(open.window, bad.kind))
                continue;
            const QByteArray name = windowName(open.window) + '/' + command->objectName().toUtf8() +
                                    " " + bad.kind + " (" + open.name() + ')';
            const QStringList before = snapshot(open.window);
            open.forget();
            open.rig->dialogs().files.push_back({bad.path});
            {
                const TimeLimit limit(name, 20);
                std::optional<PipeWriter> writer;
                if (qstrcmp(bad.kind, "pipe") == 0)
                    writer.emplace(bad.path);
                command->trigger();
                open.rig->settle();
            }
            const QStringList boxes = open.boxes();
            QVERIFY2(boxes.size() == 1, (name + ": " + QByteArray::number(boxes.size()) +
                                         " boxes " + boxes.join('|').toUtf8())
                                            .constData());
            QVERIFY2(boxes[0].contains(QFileInfo(bad.path).fileName()) &&
                         boxes[0].contains(QLatin1String(bad.reason)),
                     (name + ": " + boxes[0].toUtf8()).constData());
            QVERIFY2(open.frames().empty(), (name + " sent a frame").constData());
            QVERIFY2(snapshot(open.window) == before, (name + " changed the window").constData());
        }
    }
}

void RefusedFilesTest::benchFileRefused() {
    QTemporaryDir folder;
    for (const BadFile& bad : badFiles(folder)) {
        std::string error;
        QVERIFY2(!loadBench(bad.path.toStdString(), error), bad.kind);
        const QString text = QString::fromStdString(error);
        QVERIFY2(text.contains(QFileInfo(bad.path).fileName()) &&
                     text.contains(QLatin1String(bad.reason)),
                 qPrintable(text));
    }
}

QTEST_MAIN(RefusedFilesTest)
#include "refused_files_qtest.moc"
