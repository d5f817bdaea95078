/*
 * Helpers for the LCD page tests that build frames and PNG bytes, drive and read the page's
 * thumbnails, and replace the page's boxes, pauses and file operations. WorkFolder points
 * ScreenWorkFolder at a temporary root for as long as it lives. PageUnderTest records pauses and
 * answers boxes from a queue. RecordingFileOps installs itself as the current ScreenFileOps while
 * it lives: it counts steps and reads, can stop after a chosen step, and can inject errors or
 * limit disk space. killAtEveryStep uses it to rerun a change once whole and then cut short after
 * each of its steps.
 */
#include "lcdpagefixture.h"

#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QMouseEvent>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace lcdtest {

QImage solidFrame(const QColor& colour, const QSize& size)
{
    // ARGB32 keeps the colour's alpha, so a translucent colour gives a translucent frame.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void drawStroke(QWidget* board, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, from);
    // Sent directly so that the move's buttons state reports the left button as held, as a real
    // drag would.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, to);
}

void clickThumbnail(DeviceScreenSet& page, int row)
{
    // The user clicks a thumbnail the window shows.
    if (!page.isVisible()) {
        // Clicks only reach a mapped viewport, so the page is shown and exposed first.
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            qWarning("the page was not shown");
    }
    ScreenThumbnailView* view = page.thumbnailView();
    // Scrolls the row into view before its rectangle is taken, so the rectangle is in viewport
    // coordinates.
    view->showRow(row);
    const QRect at = view->thumbnailRect(row);
    // An empty rectangle means there is no thumbnail at that row, so the click is skipped with a
    // warning.
    if (at.isEmpty()) {
        qWarning("no thumbnail %d to click", row);
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
}

QImage shownThumbnail(DeviceScreenSet& page, int row)
{
    ScreenThumbnailView* view = page.thumbnailView();
    view->showRow(row);
    // Returns the pixels actually painted, unlike thumbnailPicture, which reads the model. This
    // does not show the page first.
    return view->viewport()->grab(view->thumbnailRect(row)).toImage();
}

QImage thumbnailPicture(const DeviceScreenSet& page, int row)
{
    return page.thumbnailView()->frames()->thumbnail(row);
}

int markedThumbnail(const DeviceScreenSet& page)
{
    return page.thumbnailView()->frames()->marked();
}

QList<QColor> shownColours(const DeviceScreenSet& page, int mode)
{
    QList<QColor> out;
    for (const QImage& image : page.adjustedImages(mode))
        out << (image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2));
    return out;
}

QString describeColours(const QList<QColor>& colours)
{
    QStringList out;
    for (const QColor& c : colours)
        out << QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
    return out.join(QLatin1Char(' '));
}

QByteArray pngWithTexts(const QImage& image, const QList<QPair<QString, QString>>& texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    for (const auto& text : texts)
        writer.setText(text.first, text.second);
    writer.write(image);
    return bytes;
}

namespace {

QByteArray be32(quint32 value)
{
    // Big-endian, as PNG lengths and CRCs are: 0x01020304 gives the bytes 01 02 03 04.
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (24 - 8 * i)) & 0xff);
    return out;
}

} // namespace

quint32 pngCrc(const QByteArray& typeAndData)
{
    // The bitwise CRC-32 that PNG chunks use, with the reflected polynomial 0xedb88320, starting
    // from all ones and inverted at the end.
    quint32 crc = 0xffffffffu;
    for (char c : typeAndData) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data, qint64 claimed)
{
    // The length field covers only the data and is not part of the CRC. For example,
    // textChunk("a", "b") has data "a\0b", so its length is 3 unless claimed says otherwise.
    return be32(quint32(claimed >= 0 ? claimed : data.size())) + type + data + be32(pngCrc(type + data));
}

QByteArray textChunk(const QByteArray& key, const QByteArray& text, qint64 claimed)
{
    return pngChunk("tEXt", key + '\0' + text, claimed);
}

QByteArray compressedTextChunk(const QByteArray& key, const QByteArray& text, qint64 claimed)
{
    // The zlib stream, without the length Qt puts before it.
    return pngChunk("zTXt", key + '\0' + '\0' + qCompress(text, 9).mid(4), claimed);
}

// Assumes png begins with a signature and an IHDR chunk, which every PNG written by QImageWriter
// does.
QByteArray withChunksAfterHeader(const QByteArray& png, const QByteArray& chunks)
{
    // The signature (8 bytes) and the header chunk (25) come first.
    return png.left(33) + chunks + png.mid(33);
}

void finishImport(DeviceScreenSet& page)
{
    // The import's frames arrive as events: each turn waits for the next one, with no deadline.
    while (page.isImporting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One more pass handles events that were posted after isImporting() turned false.
    QCoreApplication::processEvents();
}

WorkFolder::WorkFolder()
{
    // The root must be set before ensureFolders() so that the folders are made under the temporary
    // folder. folder(kind) also depends on the root.
    ScreenWorkFolder::setRoot(root());
    ScreenWorkFolder::ensureFolders();
}

WorkFolder::~WorkFolder()
{
    // Every page made after this uses the default root again.
    ScreenWorkFolder::setRoot(QString());
}

void WorkFolder::writeFile(int kind, const QString& name, const QImage& image) const
{
    // The folder is made again in case a test removed it.
    QDir().mkpath(folder(kind));
    image.save(QDir(folder(kind)).filePath(name), "PNG");
}

QStringList WorkFolder::files(int kind) const
{
    return QDir(folder(kind)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QColor WorkFolder::colourOf(int kind, const QString& name) const
{
    const QImage image(QDir(folder(kind)).filePath(name));
    // A missing or unreadable file gives an invalid colour.
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

PageUnderTest::PageUnderTest()
    : PageUnderTest(DeviceScreenSet::Caps())
{
}

PageUnderTest::PageUnderTest(const DeviceScreenSet::Caps& caps)
    : m_page(std::make_unique<DeviceScreenSet>(nullptr, caps))
{
    // Pauses are recorded instead of waited for, so tests never sleep.
    m_page->setPauseFunction([this](int ms) { pauses << ms; });
    m_page->setMessageFunction([this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
        const ShownBox box{ icon, caption, text, buttons };
        boxes << box;
        // onBox sees the box before it is answered, so it can still push an answer onto answers.
        if (onBox)
            onBox(box);
        // Answers are consumed first in, first out, and OK is the answer once the queue is empty.
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    });
}

RecordingFileOps::RecordingFileOps()
{
    // Only one instance should live at a time: the destructor sets the current ops to null, not
    // back to any earlier instance.
    ScreenFileOps::setCurrent(this);
}

RecordingFileOps::~RecordingFileOps()
{
    ScreenFileOps::setCurrent(nullptr);
}

void RecordingFileOps::stopAfter(int steps)
{
    QMutexLocker lock(&m_mutex);
    m_stopAfter = steps;
}

bool RecordingFileOps::stopped() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopped;
}

int RecordingFileOps::steps() const
{
    QMutexLocker lock(&m_mutex);
    return m_steps;
}

void RecordingFileOps::setSpaceLeft(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_spaceLeft = bytes;
}

int RecordingFileOps::readsOf(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    return m_reads.value(QDir::cleanPath(path));
}

void RecordingFileOps::setFailure(Failure failure)
{
    QMutexLocker lock(&m_mutex);
    m_failure = std::move(failure);
}

bool RecordingFileOps::step(QString* error, const QString& kind, const QString& from, const QString& to)
{
    QMutexLocker lock(&m_mutex);
    // Stopping is sticky. After stopAfter(2), the first two steps run and count, and every later
    // step fails with "stopped" without counting, even if stopAfter is changed afterwards.
    if (!m_stopped && m_stopAfter >= 0 && m_steps >= m_stopAfter)
        m_stopped = true;
    if (m_stopped) {
        if (error)
            *error = QStringLiteral("stopped");
        return false;
    }
    // Counted before the failure check, so an injected failure still counts as a step.
    ++m_steps;
    // m_failure runs while the lock is held, so it must not call this object's locking methods,
    // because QMutex is not recursive.
    const int code = m_failure ? m_failure(kind, QDir::cleanPath(from), to.isEmpty() ? to : QDir::cleanPath(to)) : 0;
    if (code != 0) {
        if (error)
            *error = ScreenFileOps::reason(code);
        return false;
    }
    return true;
}

bool RecordingFileOps::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The && means the real operation runs only when step() lets it.
    return step(error, QStringLiteral("write"), path) && ScreenFileOps::writeFile(path, bytes, error);
}

bool RecordingFileOps::rename(const QString& from, const QString& to, QString* error)
{
    return step(error, QStringLiteral("rename"), from, to) && ScreenFileOps::rename(from, to, error);
}

bool RecordingFileOps::remove(const QString& path, QString* error)
{
    return step(error, QStringLiteral("remove"), path) && ScreenFileOps::remove(path, error);
}

bool RecordingFileOps::makeFolder(const QString& path, QString* error)
{
    return step(error, QStringLiteral("folder"), path) && ScreenFileOps::makeFolder(path, error);
}

void RecordingFileOps::setReadFailure(ReadFailure failure)
{
    QMutexLocker lock(&m_mutex);
    m_readFailure = std::move(failure);
}

qint64 RecordingFileOps::bytesReadOf(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    return m_bytesRead.value(QDir::cleanPath(path));
}

// A file opened by the page: every read counted, and failed when the test says so.
class RecordedFile : public QIODevice
{
public:
    RecordedFile(RecordingFileOps& ops, const QString& path, std::unique_ptr<QIODevice> file)
        : m_ops(ops)
        , m_path(path)
        , m_file(std::move(file))
    {
        // Unbuffered, so every read by the page reaches readData and is checked and counted.
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file->size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        {
            QMutexLocker lock(&m_ops.m_mutex);
            const int code
                = m_ops.m_readFailure ? m_ops.m_readFailure(QStringLiteral("read"), m_path, pos(), pos() + maxSize) : 0;
            if (code != 0) {
                setErrorString(ScreenFileOps::reason(code));
                return -1;
            }
        }
        // The inner file is moved to this device's position before each read, because the device
        // is random access.
        if (!m_file->seek(pos()))
            return -1;
        const qint64 n = m_file->read(data, maxSize);
        // Only bytes actually read are counted; errors and end of file add nothing.
        if (n > 0) {
            QMutexLocker lock(&m_ops.m_mutex);
            m_ops.m_bytesRead[m_path] += n;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    RecordingFileOps& m_ops;
    QString m_path;
    std::unique_ptr<QIODevice> m_file;
};

std::unique_ptr<QIODevice> RecordingFileOps::open(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    {
        QMutexLocker lock(&m_mutex);
        // Counted before the failure check, so a refused open still counts as a read of the path.
        ++m_reads[clean];
        if (m_readFailure && m_readFailure(QStringLiteral("open"), clean, 0, 0) != 0)
            return nullptr;
    }
    std::unique_ptr<QIODevice> file = ScreenFileOps::open(path);
    if (!file)
        return nullptr;
    return std::make_unique<RecordedFile>(*this, clean, std::move(file));
}

qint64 RecordingFileOps::writeSome(int fd, const char* data, qint64 size)
{
    qint64 allowed = size;
    {
        QMutexLocker lock(&m_mutex);
        if (m_spaceLeft >= 0) {
            if (m_spaceLeft == 0) {
                errno = ENOSPC;
                return -1;
            }
            // A short disk cuts the write: with 10 bytes left, a 25-byte write passes on 10 and
            // the next write fails with ENOSPC. Space is reduced by what was allowed, not by what
            // the base class wrote.
            allowed = qMin(size, m_spaceLeft);
            m_spaceLeft -= allowed;
        }
    }
    return ScreenFileOps::writeSome(fd, data, allowed);
}

int killAtEveryStep(const KilledChange& run)
{
    int steps = 0;
    // Pass k = -1 runs the change whole and sets steps, which raises the loop bound. Passes 0 to
    // steps - 1 then stop after k steps, so a change of 3 steps is also run killed after 0, 1 and
    // 2 steps.
    for (int k = -1; k < steps; ++k) {
        const QString row = QStringLiteral("killed after %1 steps").arg(k);
        {
            // Made before prepare so that it is already in use, but prepare's steps are subtracted
            // through from. Its scope ends before check, so the next start uses the real file
            // operations.
            RecordingFileOps ops;
            run.prepare();
            const int from = ops.steps();
            ops.stopAfter(k < 0 ? -1 : from + k);
            run.change();
            if (k < 0)
                steps = ops.steps() - from;
            else if (!ops.stopped())
                QTest::qFail(qPrintable(row + QStringLiteral(": the change had fewer steps")), __FILE__, __LINE__);
            run.close();
        }
        if (QTest::currentTestFailed())
            return 0;
        run.check(row, k < 0);
        if (QTest::currentTestFailed())
            return 0;
    }
    return steps;
}

bool RefusingFileOps::rename(const QString& from, const QString& to, QString* error)
{
    // A refused rename skips step(), so it is not counted and is not stopped.
    return failRenames ? failWith(error) : RecordingFileOps::rename(from, to, error);
}

bool RefusingFileOps::remove(const QString& path, QString* error)
{
    return failRemovals ? failWith(error) : RecordingFileOps::remove(path, error);
}

qint64 RefusingFileOps::writeSome(int fd, const char* data, qint64 size)
{
    if (writesTake < 0)
        return RecordingFileOps::writeSome(fd, data, size);
    const qint64 n = qMin(size, writesTake);
    writesTake -= n;
    // Once the budget is spent, writes return 0 without reaching the base class or setting errno.
    // For example, with 5 left, an 8-byte write passes on 5 and later writes return 0.
    return n == 0 ? 0 : RecordingFileOps::writeSome(fd, data, n);
}

bool RefusingFileOps::failWith(QString* error) const
{
    // The error number is turned into the same text a real failure would give.
    if (error)
        *error = ScreenFileOps::reason(failCode);
    return false;
}

} // namespace lcdtest
