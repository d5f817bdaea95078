// The LCD page's import of a GIF animation, on the page itself: every frame decoded, fitted to
// the board, written to the working folder and given its board and thumbnail. Reports the time
// of a whole import and the peak memory of the process during it.

#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenworkfolder.h"

#include "tinygif.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

// Peak resident memory of the process in kB (VmHWM), and its reset to the current size.
long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LcdGifImport(benchmark::State& state)
{
    const int frames = int(state.range(0));
    QTemporaryDir dir;
    ScreenWorkFolder::setRoot(dir.path() + QStringLiteral("/temppic"));
    ScreenWorkFolder::ensureFolders();
    // A looping animation of 128 x 128 frames, each a different colour.
    tinygif::Options options;
    options.width = 128;
    options.height = 128;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(tinygif::uniformFrames(frames, options));
    }

    long peakKb = 0;
    long growthKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new DeviceScreenSet();
        page->setFileDialogFunction([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        page->on_pushButton_Pic_Set_clicked();
        QCoreApplication::processEvents();
        const long before = residentKb();
        resetPeak();
        state.ResumeTiming();

        page->on_upload_GIF_btn_clicked();
        while (page->isImporting())
            QCoreApplication::processEvents(QEventLoop::AllEvents);

        state.PauseTiming();
        const long peak = peakResidentKb();
        peakKb = std::max(peakKb, peak);
        growthKb = std::max(growthKb, peak - before);
        if (page->frameCount(1) != frames)
            state.SkipWithError("the import did not take every frame");
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    ScreenWorkFolder::setRoot(QString());
    state.counters["frames"] = frames;
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
    state.counters["import_growth_MB"] = double(growthKb) / 1024.0;
}

} // namespace

BENCHMARK(BM_LcdGifImport)->Arg(160)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);
