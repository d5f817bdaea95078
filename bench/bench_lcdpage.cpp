// The LCD page with many animation frames, on the page itself as the program runs it: the start-up
// with frames stored in the working folder, opening animation mode, importing a GIF animation,
// the three modes of the page afterwards, replacing the animation and deleting it, and importing
// a large photograph and a GIF of the largest frames accepted. Reports the time of each step, the
// longest time the window did not answer during an import, and the resident memory each adds
// (VmRSS; the peak of an import from VmHWM).
//
// Goals: a 160-frame animation adds at most 40 MB and 1024 frames at most 150 MB in every mode;
// opening animation mode with 1024 frames takes at most 0.3 s, and on the styled page blocks the
// window at most 50 ms and within 20% of what 16 frames cost; a start-up with 1024 stored frames
// is at most 0.2 s slower than one with none; replacing or deleting an animation leaves the
// resident memory within 10% of what it was before the import.

#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "paneldeck/screen/screenworkfolder.h"
#include "vnstyleqssui.h"

#include "tinygif.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix(key);
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

double residentMb()
{
    return double(statusKb("VmRSS:")) / 1024.0;
}

double peakMb()
{
    return double(statusKb("VmHWM:")) / 1024.0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Resident memory belongs to the whole process, and memory freed by one case stays with it for
// the next: every case runs in a process of its own, started from this one, which reports its
// time and counters. Returns true in the starting process (the case was run and reported).
bool ranAlone(benchmark::State& state, const char* name)
{
    if (qEnvironmentVariableIsSet("CORVANE_BENCH_ALONE"))
        return false;
    const QString filter = QStringLiteral("--benchmark_filter=^%1/%2/").arg(QLatin1String(name)).arg(state.range(0));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVANE_BENCH_ALONE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { filter, QStringLiteral("--benchmark_format=json") });
    child.waitForFinished(-1);
    const QJsonArray runs = QJsonDocument::fromJson(child.readAllStandardOutput()).object().value(QStringLiteral("benchmarks")).toArray();
    if (runs.isEmpty()) {
        state.SkipWithError("the case did not run in a process of its own");
        for (auto _ : state) {
        }
        return true;
    }
    const QJsonObject run = runs.first().toObject();
    static const QStringList notCounters = { QStringLiteral("real_time"), QStringLiteral("cpu_time"),
                                             QStringLiteral("iterations"), QStringLiteral("repetitions"),
                                             QStringLiteral("repetition_index"), QStringLiteral("threads"),
                                             QStringLiteral("per_family_instance_index"), QStringLiteral("family_index") };
    for (auto _ : state)
        state.SetIterationTime(run.value(QStringLiteral("real_time")).toDouble() / 1000.0);
    for (auto it = run.begin(); it != run.end(); ++it) {
        if (it.value().isDouble() && !notCounters.contains(it.key()))
            state.counters[it.key().toStdString()] = it.value().toDouble();
    }
    return true;
}

// The bytes of the animation's frame files on disk, in KB.
double animationFolderKb()
{
    qint64 bytes = 0;
    const QDir folder(ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden))
        bytes += file.size();
    return double(bytes) / 1024.0;
}

// Lets the page finish what it has queued: deferred deletions, layouts and paints.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A looping animation of 128 x 128 frames of four-colour noise: after the fit to the board every
// frame is a different, busy picture (the hard case for anything kept compressed).
QByteArray noiseAnimation(int frames)
{
    tinygif::Options options;
    options.width = 128;
    options.height = 128;
    QRandomGenerator random(27);
    QVector<QVector<uint8_t>> pixels;
    for (int f = 0; f < frames; ++f) {
        QVector<uint8_t> frame(options.width * options.height);
        for (uint8_t& p : frame)
            p = uint8_t(random.bounded(4));
        pixels.push_back(frame);
    }
    return tinygif::write(pixels, options);
}

// A temporary working folder and a GIF file in it.
struct Workspace
{
    QTemporaryDir dir;
    QString gif;

    explicit Workspace(int frames)
    {
        ScreenWorkFolder::setRoot(dir.path() + QStringLiteral("/temppic"));
        ScreenWorkFolder::ensureFolders();
        gif = dir.filePath(QStringLiteral("anim.gif"));
        QFile file(gif);
        file.open(QIODevice::WriteOnly);
        file.write(noiseAnimation(frames));
    }
    ~Workspace() { ScreenWorkFolder::setRoot(QString()); }
};

std::unique_ptr<DeviceScreenSet> newPage(const QString& gif)
{
    auto page = std::make_unique<DeviceScreenSet>();
    page->setFileDialogFunction([gif](QWidget*, const QString&, const QString&, const QString&) { return gif; });
    page->setPauseFunction([](int) {});
    page->setMessageFunction([](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::Yes;
    });
    page->resize(1264, 784);
    page->show();
    settle();
    return page;
}

// Runs an import on the page until it has ended; returns the longest time the window did not
// answer (the start of the import and every turn of the event loop meanwhile), in seconds.
template<class Start>
double runImport(DeviceScreenSet& page, Start start)
{
    QElapsedTimer turn;
    turn.start();
    start();
    qint64 longest = turn.nsecsElapsed();
    while (page.isImporting()) {
        turn.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed());
    }
    settle();
    return double(longest) / 1e9;
}

// Imports the workspace's GIF on the page (in animation mode) and waits for its last frame.
double importAnimation(DeviceScreenSet& page)
{
    return runImport(page, [&page] { page.on_upload_GIF_btn_clicked(); });
}

// One GIF import of `frames` frames on a fresh page, then the page's other modes, a replacement
// by the same animation and the deletion of all frames.
void BM_LcdAnimationMemory(benchmark::State& state)
{
    if (ranAlone(state, "BM_LcdAnimationMemory"))
        return;
    const int frames = int(state.range(0));
    Workspace work(frames);
    const QString twoFrames = work.dir.filePath(QStringLiteral("two.gif"));
    {
        QFile file(twoFrames);
        file.open(QIODevice::WriteOnly);
        file.write(noiseAnimation(2));
    }
    for (auto _ : state) {
        auto page = newPage(twoFrames);
        page->on_pushButton_Pic_Set_clicked();
        settle();
        // What the page's first use costs once (styles, caches, the import's thread) is measured
        // apart: a short animation imported, every mode shown, and the animation deleted.
        const double cold = residentMb();
        importAnimation(*page);
        for (auto mode : { &DeviceScreenSet::on_pushButton_Frame_Set_clicked, &DeviceScreenSet::on_pushButton_Other_Set_clicked,
                           &DeviceScreenSet::on_pushButton_Pic_Set_clicked, &DeviceScreenSet::on_pushButton_Del_All_Frame_clicked }) {
            ((*page).*mode)();
            settle();
        }
        page->setFileDialogFunction([&work](QWidget*, const QString&, const QString&, const QString&) { return work.gif; });
        const double before = residentMb();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        const double stall = importAnimation(*page);
        const double importSeconds = clock.elapsed() / 1000.0;
        const double peak = peakMb();
        if (page->frameCount(1) != frames)
            state.SkipWithError("the import did not take every frame");
        const double animationMode = residentMb();
        const double folderKb = animationFolderKb();
        page->on_pushButton_Frame_Set_clicked();
        settle();
        const double pictureMode = residentMb();
        page->on_pushButton_Other_Set_clicked();
        settle();
        const double otherMode = residentMb();
        clock.restart();
        page->on_pushButton_Pic_Set_clicked();
        settle();
        const double reopenSeconds = clock.elapsed() / 1000.0;
        const double reopened = residentMb();
        importAnimation(*page);
        const double replaced = residentMb();
        page->on_pushButton_Del_All_Frame_clicked();
        settle();
        const double deleted = residentMb();
        page.reset();
        settle();

        state.SetIterationTime(importSeconds);
        state.counters["import_s"] = importSeconds;
        state.counters["longest_stall_s"] = stall;
        state.counters["import_peak_MB"] = peak - before;
        state.counters["anim_mode_MB"] = animationMode - before;
        state.counters["folder_KB"] = folderKb;
        state.counters["pic_mode_MB"] = pictureMode - before;
        state.counters["other_mode_MB"] = otherMode - before;
        state.counters["reopen_s"] = reopenSeconds;
        state.counters["reopened_MB"] = reopened - before;
        state.counters["replaced_MB"] = replaced - before;
        state.counters["deleted_MB"] = deleted - before;
        state.counters["before_MB"] = before;
        state.counters["first_use_MB"] = before - cold;
    }
}

// The frames an import of the noise animation leaves in the working folder: each frame centred
// on black at the board's size, as PNG files named for their positions.
void writeStoredFrames(int frames)
{
    QRandomGenerator random(27);
    for (int f = 0; f < frames; ++f) {
        QImage noise(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, tinygif::palette().at(int(random.bounded(4))));
        QImage frame(DeviceScreenSet::BoardWidth, DeviceScreenSet::BoardHeight, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        const QImage fitted = noise.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2, fitted);
        painter.end();
        frame.save(ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation) + QLatin1Char('/')
                       + ScreenWorkFolder::frameFileName(ScreenWorkFolder::Animation, f),
                   "PNG");
    }
}

// The page made over a working folder that holds `frames` animation frames, then animation mode
// opened: the time of each and the memory they add.
void BM_LcdStoredFrames(benchmark::State& state)
{
    if (ranAlone(state, "BM_LcdStoredFrames"))
        return;
    const int frames = int(state.range(0));
    Workspace work(0);
    writeStoredFrames(frames);
    for (auto _ : state) {
        settle();
        const double before = residentMb();
        QElapsedTimer clock;
        clock.start();
        auto page = newPage(work.gif);
        const double startSeconds = clock.elapsed() / 1000.0;
        const double started = residentMb();
        if (page->frameCount(1) != frames)
            state.SkipWithError("the stored frames were not loaded");
        clock.restart();
        page->on_pushButton_Pic_Set_clicked();
        settle();
        const double openSeconds = clock.elapsed() / 1000.0;
        const double opened = residentMb();
        const double folderKb = animationFolderKb();
        page.reset();
        settle();

        state.SetIterationTime(startSeconds);
        state.counters["start_s"] = startSeconds;
        state.counters["started_MB"] = started - before;
        state.counters["open_anim_s"] = openSeconds;
        state.counters["anim_mode_MB"] = opened - before;
        state.counters["anim_mode_total_MB"] = opened;
        state.counters["folder_KB"] = folderKb;
    }
}

// One import of `path` on a fresh page (into the current picture, or into animation mode): its
// time, the longest time the window did not answer, the peak memory and the memory kept after.
void measureImport(benchmark::State& state, const QString& path, bool animation)
{
    for (auto _ : state) {
        auto page = newPage(path);
        if (animation)
            page->on_pushButton_Pic_Set_clicked();
        settle();
        const double before = residentMb();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        const double stall = runImport(*page, [&page, animation] {
            if (animation)
                page->on_upload_GIF_btn_clicked();
            else
                page->on_upload_btn_clicked();
        });
        const double seconds = clock.elapsed() / 1000.0;
        const double peak = peakMb();
        const double kept = residentMb();
        if (animation && page->frameCount(1) == 0)
            state.SkipWithError("the import took no frame");
        page.reset();
        settle();

        state.SetIterationTime(seconds);
        state.counters["import_s"] = seconds;
        state.counters["longest_stall_s"] = stall;
        state.counters["import_peak_MB"] = peak - before;
        state.counters["kept_MB"] = kept - before;
    }
}

// A photograph of 8000 x 6000 pixels imported into the current picture: the time until the frame
// is in, the longest time the window did not answer, and the memory kept afterwards.
void BM_LcdPhotoImport(benchmark::State& state)
{
    if (ranAlone(state, "BM_LcdPhotoImport"))
        return;
    Workspace work(0);
    const QString photo = work.dir.filePath(QStringLiteral("photo.jpg"));
    {
        QImage image(int(state.range(0)), int(state.range(0)) * 3 / 4, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, QColor(250, 60, 10));
        gradient.setColorAt(1, QColor(10, 90, 250));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        image.save(photo, "JPEG", 90);
    }
    measureImport(state, photo, false);
}

// A GIF of two frames at the largest size accepted (8192 x 8192) imported into animation mode:
// the time, the longest time the window did not answer and the memory kept afterwards.
void BM_LcdHugeGifImport(benchmark::State& state)
{
    if (ranAlone(state, "BM_LcdHugeGifImport"))
        return;
    const int side = int(state.range(0));
    Workspace work(0);
    {
        tinygif::Options options;
        options.width = side;
        options.height = side;
        QFile file(work.gif);
        file.open(QIODevice::WriteOnly);
        file.write(tinygif::uniformFrames(2, options));
    }
    measureImport(state, work.gif, true);
}

// Opening animation mode, as the user does it (a click on its button), with `frames` animation
// frames stored, on the page styled as the program shows it: how long the window does not answer,
// from the click until every row built, laid out and painted. Picture mode is entered again,
// untimed, between two openings. Goal: at most 50 ms with 1024 frames, and within 20% of the time
// with 16 frames.
void BM_LcdOpenAnimation(benchmark::State& state)
{
    const int frames = int(state.range(0));
    Workspace work(0);
    writeStoredFrames(frames);
#ifdef CORVANE_BENCH_STYLE_FOLDER
    VnStyleQssUI::setQssStyleFolder(QStringLiteral(CORVANE_BENCH_STYLE_FOLDER));
#endif
    auto page = newPage(work.gif);
    page->onUiWindowsColorChange();
    settle();
    if (page->frameCount(1) != frames)
        state.SkipWithError("the stored frames were not loaded");
    // The first opening builds what every later one reuses (styles, the font cache): not counted.
    page->form().pushButton_Pic_Set->click();
    settle();
    std::vector<double> times;
    for (auto _ : state) {
        page->form().pushButton_Frame_Set->click();
        settle();
        QElapsedTimer clock;
        clock.start();
        page->form().pushButton_Pic_Set->click();
        settle();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    page.reset();
    settle();
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times.at(times.size() / 2) * 1000.0;
        state.counters["max_ms"] = times.back() * 1000.0;
    }
}

// A red board as the program writes a frame file.
QByteArray redFramePng()
{
    QImage picture(DeviceScreenSet::BoardWidth, DeviceScreenSet::BoardHeight, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A frame file of 54 bytes whose text chunk claims 2 GiB: the signature and the header of a frame
// file, the head of a text chunk claiming 0x7fffffff bytes, and 13 bytes of it.
QByteArray craftedFrameFile()
{
    const QByteArray png = redFramePng();
    return png.left(33) + QByteArray("\x7f\xff\xff\xfftEXt", 8) + QByteArray("Comment\0abcde", 13);
}

// A PNG chunk: its length, type, data and check sum.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, '\0');
    const uLong sum = crc32(crc32(0, reinterpret_cast<const Bytef*>(type.constData()), 4),
                            reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    qToBigEndian(quint32(sum), crc.data());
    return chunk + crc;
}

// A frame file of 119 MB whose picture data inflates to 4.2 GB: the rows of a red board, right,
// then 4,000 MiB more in one zlib stream (a block of 1 MiB, sparse noise that deflates about 35
// to 1, repeated after full flushes, and the stream's true check sum at its end), in chunks of
// 1 MiB.
void writeInflatingFrameFile(const QString& path)
{
    QByteArray row(1, '\0');
    row += QByteArray(1, char(255)) + QByteArray(2, '\0');
    row = QByteArray(1, '\0') + row.mid(1).repeated(DeviceScreenSet::BoardWidth);
    const QByteArray rows = row.repeated(DeviceScreenSet::BoardHeight);
    QByteArray block(1 << 20, '\0');
    QRandomGenerator random(61);
    for (char& c : block) {
        if (random.bounded(1000) < 8)
            c = char(random.bounded(256));
    }
    z_stream stream {};
    deflateInit(&stream, 6);
    auto deflated = [&stream](const QByteArray& in) {
        QByteArray out(int(deflateBound(&stream, uLong(in.size()))) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FULL_FLUSH);
        out.truncate(out.size() - int(stream.avail_out));
        return out;
    };
    const QByteArray head = deflated(rows);
    const QByteArray repeated = deflated(block);
    deflateEnd(&stream);
    constexpr int kBlocks = 4000;
    uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(rows.constData()), uInt(rows.size()));
    const uLong blockSum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(block.constData()), uInt(block.size()));
    QByteArray tail("\x03\x00", 2);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The signature and the header chunk: 570 x 320, 8-bit colour, no interlace.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(DeviceScreenSet::BoardWidth), header.data());
    qToBigEndian(quint32(DeviceScreenSet::BoardHeight), header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    file.write(redFramePng().left(8) + pngChunk("IHDR", header));
    QByteArray pending = head;
    auto flush = [&](bool all) {
        while (pending.size() >= (1 << 20) || (all && !pending.isEmpty())) {
            file.write(pngChunk("IDAT", pending.left(1 << 20)));
            pending.remove(0, 1 << 20);
        }
    };
    for (int i = 0; i < kBlocks; ++i) {
        pending += repeated;
        sum = adler32_combine(sum, blockSum, z_off_t(block.size()));
        flush(false);
    }
    QByteArray check(4, '\0');
    qToBigEndian(quint32(sum), check.data());
    pending += tail + check;
    flush(true);
    file.write(pngChunk("IEND", QByteArray()));
}

// A frame file holding a comment of 250 MB before its picture.
void writeCommentFrameFile(const QString& path)
{
    const QByteArray png = redFramePng();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(png.left(33));
    const QByteArray text = QByteArray("Comment", 8) + QByteArray(250 * 1000 * 1000, 'c');
    file.write(pngChunk("tEXt", text));
    file.write(png.mid(33));
}

// The page's start, the opening of animation mode and the choice of the sixth animation frame,
// over 1024 stored animation frames and three pictures: without a crafted frame file (0); with
// the 54-byte file claiming 2 GiB (1) as the first animation frame and the last picture; with the
// 119 MB file whose picture data inflates to 4.2 GB (2), and with a frame file holding a comment
// of 250 MB (3), as the last picture (shown at the start) and the sixth animation frame (chosen).
// Median of 5 runs, each in a new page, in a process of each case's own; the peak memory a page
// adds. Goals: with the 54-byte file within the larger of 10% or 50 ms of without it; with either
// large file, the start and the choice within 3 s, the peak within 200 MB.
void BM_LcdCraftedFrame(benchmark::State& state)
{
    if (ranAlone(state, "BM_LcdCraftedFrame"))
        return;
    const int crafted = int(state.range(0));
    Workspace work(0);
    writeStoredFrames(1024);
    for (int i = 0; i < 3; ++i) {
        QFile picture(ScreenWorkFolder::framePath(ScreenWorkFolder::Pictures, i));
        picture.open(QIODevice::WriteOnly);
        QImage frame(DeviceScreenSet::BoardWidth, DeviceScreenSet::BoardHeight, QImage::Format_RGB32);
        frame.fill(QColor(40, 90, 200));
        frame.save(&picture, "PNG");
    }
    const QString lastPicture = ScreenWorkFolder::framePath(ScreenWorkFolder::Pictures, 2);
    const QString chosenFrame = ScreenWorkFolder::framePath(ScreenWorkFolder::Animation, 5);
    if (crafted == 1) {
        for (const QString& path : { ScreenWorkFolder::framePath(ScreenWorkFolder::Animation, 0), lastPicture }) {
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(craftedFrameFile());
        }
    } else if (crafted >= 2) {
        for (const QString& path : { lastPicture, chosenFrame }) {
            if (crafted == 2)
                writeInflatingFrameFile(path);
            else
                writeCommentFrameFile(path);
        }
        state.counters["file_MB"] = double(QFileInfo(lastPicture).size()) / 1e6;
    }
    std::vector<double> starts;
    std::vector<double> opens;
    std::vector<double> choices;
    double peak = 0;
    for (auto _ : state) {
        settle();
        const double before = residentMb();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        auto page = newPage(work.gif);
        const double startSeconds = clock.elapsed() / 1000.0;
        if (page->frameCount(1) != 1024)
            state.SkipWithError("the stored frames were not loaded");
        clock.restart();
        page->form().pushButton_Pic_Set->click();
        settle();
        const double openSeconds = clock.elapsed() / 1000.0;
        // The user chooses the sixth frame in the list.
        clock.restart();
        emit page->thumbnailView()->frameChosen(5);
        settle();
        const double choiceSeconds = clock.elapsed() / 1000.0;
        if (page->currentFrameIndex() != 5)
            state.SkipWithError("the frame was not chosen");
        peak = std::max(peak, peakMb() - before);
        page.reset();
        settle();
        state.SetIterationTime(startSeconds + openSeconds + choiceSeconds);
        starts.push_back(startSeconds);
        opens.push_back(openSeconds);
        choices.push_back(choiceSeconds);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v.at(v.size() / 2);
    };
    state.counters["start_median_ms"] = median(starts) * 1000.0;
    state.counters["open_anim_median_ms"] = median(opens) * 1000.0;
    state.counters["choice_median_ms"] = median(choices) * 1000.0;
    state.counters["peak_MB"] = peak;
}

} // namespace

BENCHMARK(BM_LcdCraftedFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_LcdAnimationMemory)->Arg(160)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LcdHugeGifImport)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LcdPhotoImport)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LcdStoredFrames)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LcdOpenAnimation)->Arg(16)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(25)->UseManualTime();
