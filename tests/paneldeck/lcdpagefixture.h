#pragma once
// Shared fixture of the LCD page tests: a working folder of its own with frames written as files
// before the page starts, and the page's boxes answered and recorded.

#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenfileops.h"
#include "paneldeck/screen/screenworkfolder.h"

#include "tempfolder.h"

#include <QColor>
#include <QImage>
#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QStringList>

#include <cerrno>

#include <functional>
#include <memory>

namespace lcdtest {

// One box the page showed.
struct ShownBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// A solid picture of the board's size.
QImage solidFrame(const QColor& colour, const QSize& size = QSize(570, 320));

// A picture as PNG bytes, with texts of the file (key, text), as a file of the working folder or a
// file the user picks keeps them.
QByteArray pngWithTexts(const QImage& image, const QList<QPair<QString, QString>>& texts = {});

// PNG files made chunk by chunk, as a crafted file is: a chunk with its length and check sum (the
// length written in its head is `claimed` when that is not negative), the chunks of a text
// (tEXt) and of a compressed text (zTXt, its text deflated), and a PNG with chunks put in right
// after its header chunk.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, qint64 claimed = -1);
// The check sum of a chunk's type and data.
quint32 pngCrc(const QByteArray& typeAndData);
QByteArray textChunk(const QByteArray& key, const QByteArray& text, qint64 claimed = -1);
QByteArray compressedTextChunk(const QByteArray& key, const QByteArray& text, qint64 claimed = -1);
QByteArray withChunksAfterHeader(const QByteArray& png, const QByteArray& chunks);

// The colours at the middle of a mode's frames as the page shows them (an invalid colour for a
// frame without a picture), and colours as text for a failure message.
QList<QColor> shownColours(const DeviceScreenSet& page, int mode);
QString describeColours(const QList<QColor>& colours);

// A stroke on a drawing board as the mouse makes it: press, one move with the button held, release.
void drawStroke(QWidget* board, const QPoint& from, const QPoint& to);

// The thumbnails as the user meets them: a click on one (scrolled into view first, as the user
// scrolls to it), the thumbnail as it is drawn on the screen (its button, 150 x 84), its picture,
// and the one marked as the current frame (-1 for none).
void clickThumbnail(DeviceScreenSet& page, int row);
QImage shownThumbnail(DeviceScreenSet& page, int row);
QImage thumbnailPicture(const DeviceScreenSet& page, int row);
int markedThumbnail(const DeviceScreenSet& page);

// Lets an import run to its end, however long it takes; nothing is timed.
void finishImport(DeviceScreenSet& page);

// The working folders in a temporary folder, used by every page made while it lives.
class WorkFolder
{
public:
    WorkFolder();
    ~WorkFolder();
    QString root() const { return m_folder.path() + QStringLiteral("/temppic"); }
    QString folder(int kind) const { return ScreenWorkFolder::folderOf(kind); }
    // Writes a frame file under any name.
    void writeFile(int kind, const QString& name, const QImage& image) const;
    // The file names of a folder, sorted by name.
    QStringList files(int kind) const;
    // The colour at the middle of a frame file.
    QColor colourOf(int kind, const QString& name) const;

private:
    TempFolder m_folder;
};

// A page whose pauses are recorded and whose boxes are answered by `answers` (OK when empty).
class PageUnderTest
{
public:
    PageUnderTest();
    // A page that works to other caps than the shipped ones.
    explicit PageUnderTest(const DeviceScreenSet::Caps& caps);
    DeviceScreenSet& page() { return *m_page; }
    QList<ShownBox> boxes;
    QList<int> pauses;
    QList<QMessageBox::StandardButton> answers;
    // Called when a box shows (before it is answered).
    std::function<void(const ShownBox&)> onBox;

private:
    std::unique_ptr<DeviceScreenSet> m_page;
};

// The page's file steps (a file written whole, a rename, a removal, a folder made), in use while
// the object lives: counted, with the reads of each file; stopped after a chosen step, each later
// step then doing nothing (as if the program had been killed there); and a disk with only so many
// bytes left, on which a write is cut short and then refused as the system does.
class RecordingFileOps : public ScreenFileOps
{
public:
    RecordingFileOps();
    ~RecordingFileOps() override;

    // Steps after the first `steps` do nothing and fail; a negative number stops none.
    void stopAfter(int steps);
    bool stopped() const;
    int steps() const;
    // The bytes the disk still takes; negative for no limit.
    void setSpaceLeft(qint64 bytes);
    int readsOf(const QString& path) const;
    // Steps that fail as the system fails them (an input/output error, a file the user made
    // immutable): asked before each step with what it is ("write", "rename", "remove",
    // "folder") and its paths (`to` empty but for a rename), it returns the error number the
    // step fails with, or 0 to run it. A failed step counts as a step.
    using Failure = std::function<int(const QString& step, const QString& from, const QString& to)>;
    void setFailure(Failure failure);
    // Reads that fail as the system fails them: asked at the open of a file ("open") and before
    // each read from it ("read", of the bytes `from` to `to` of the file; both 0 at an open),
    // with its path, it returns the error number the step fails with, or 0 to run it.
    using ReadFailure = std::function<int(const QString& step, const QString& path, qint64 from, qint64 to)>;
    void setReadFailure(ReadFailure failure);
    // The bytes read from a file, all opens together.
    qint64 bytesReadOf(const QString& path) const;

    bool writeFile(const QString& path, const QByteArray& bytes, QString* error) override;
    bool rename(const QString& from, const QString& to, QString* error) override;
    bool remove(const QString& path, QString* error) override;
    bool makeFolder(const QString& path, QString* error) override;
    std::unique_ptr<QIODevice> open(const QString& path) override;

protected:
    qint64 writeSome(int fd, const char* data, qint64 size) override;

private:
    // True when the next step may run.
    bool step(QString* error, const QString& kind = QString(), const QString& from = QString(),
              const QString& to = QString());

    mutable QMutex m_mutex;
    int m_steps = 0;
    int m_stopAfter = -1;
    bool m_stopped = false;
    qint64 m_spaceLeft = -1;
    QHash<QString, int> m_reads;
    QHash<QString, qint64> m_bytesRead;
    Failure m_failure;
    ReadFailure m_readFailure;

    friend class RecordedFile;
};

// A change made once whole, then once killed after each of its file steps in turn (every later
// step does nothing, as if the program had ended there). Each run: `prepare` makes the folders
// and the page (its steps are not counted), `change` makes the change, `close` ends the page, and
// `check` looks at the next start (`row` names the run; `whole` for the run nothing stopped).
// Returns the number of steps of the whole change; 0 once a run failed.
struct KilledChange
{
    std::function<void()> prepare;
    std::function<void()> change;
    std::function<void()> close;
    std::function<void(const QString& row, bool whole)> check;
};
int killAtEveryStep(const KilledChange& run);

// A disk whose renames and removals fail as the system says (an I/O error, a file the user made
// immutable), and whose single writes may take nothing and report no error.
class RefusingFileOps : public RecordingFileOps
{
public:
    int failCode = EIO;
    bool failRenames = false;
    bool failRemovals = false;
    // write() takes at most this many bytes in all and then returns 0 (negative: no limit).
    qint64 writesTake = -1;

    bool rename(const QString& from, const QString& to, QString* error) override;
    bool remove(const QString& path, QString* error) override;

protected:
    qint64 writeSome(int fd, const char* data, qint64 size) override;

private:
    bool failWith(QString* error) const;
};

} // namespace lcdtest
