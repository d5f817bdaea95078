// The LCD page's working folders when a file step fails as a disk fails it (an input/output
// error, a file or folder the user made immutable, a full disk): a rename or a removal that
// returns an error loses no frame, the old or the new animation survives whole, and what the user
// is told is what the next start shows. A second page on the same folders is the next start.

#include "lcdpagefixture.h"

#include "tempfolder.h"
#include "tinygif.h"
#include "uitestenvironment.h"

#include "vnlanguagemanager.h"
#include "paneldeck/screen/devicedrawingboard.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace lcdtest;

namespace {

// The frames of the old animation; the imported GIF's frames are red, green, blue, red.
const QList<QColor> kOld = { QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255) };
const QList<QColor> kNew = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0) };
const QList<QColor> kPictures = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0) };

QString describe(const QList<QColor>& colours)
{
    QStringList out;
    for (const QColor& c : colours)
        out << (c.isValid() ? QString("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()) : QString("none"));
    return out.join(' ');
}

// The steps of an animation import's last part, by what they do to the folders, whatever names
// the folders have on the way.
struct ImportStep
{
    const char* name;
    const char* kind;
    bool (*is)(const QString& from, const QString& to);
    // How it fails: a folder rename on a full disk, a failing disk, a folder made immutable.
    int error;
};

bool inFolder(const QString& path, const char* folder)
{
    return path.endsWith(QLatin1String(folder)) || path.contains(QLatin1String(folder) + QLatin1Char('/'));
}

const ImportStep kImportSteps[] = {
    { "move the animation aside", "rename",
      [](const QString& from, const QString&) { return from.endsWith(QLatin1String("/gif")); }, ENOSPC },
    { "take the animation's name", "rename",
      [](const QString& from, const QString& to) {
          return to.endsWith(QLatin1String("/gif")) && !from.endsWith(QLatin1String("/.gif-replaced"));
      },
      EIO },
    { "put the animation back", "rename",
      [](const QString& from, const QString& to) {
          return to.endsWith(QLatin1String("/gif")) && from.endsWith(QLatin1String("/.gif-replaced"));
      },
      EPERM },
    { "remove the old animation", "remove",
      [](const QString& from, const QString&) { return inFolder(from, "/.gif-replaced"); }, EPERM },
    { "remove the import", "remove",
      [](const QString& from, const QString&) {
          return inFolder(from, "/.gif-import") || inFolder(from, "/.gif-ready");
      },
      EIO },
};

bool matches(const ImportStep& step, const QString& kind, const QString& from, const QString& to)
{
    return kind == QLatin1String(step.kind) && step.is(from, to);
}

} // namespace

class TestLcdFileSteps : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;
    TempFolder m_files;
    QString m_gif;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    void start(int mode = 0, const DeviceScreenSet::Caps& caps = DeviceScreenSet::Caps())
    {
        m_under = std::make_unique<PageUnderTest>(caps);
        page().setFileDialogFunction([this](QWidget*, const QString&, const QString&, const QString&) { return m_gif; });
        page().show();
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    }

    void importGif()
    {
        QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
        finishImport(page());
    }

    // The colours of a mode's frames as the page shows them.
    QList<QColor> frameColours(int mode)
    {
        QList<QColor> out;
        for (const QImage& image : page().adjustedImages(mode))
            out << (image.isNull() ? QColor() : image.pixelColor(285, 160));
        return out;
    }

    void writeFrames(int mode, const QList<QColor>& colours, const QStringList& names = QStringList())
    {
        for (int i = 0; i < colours.size(); ++i)
            m_work->writeFile(mode, names.isEmpty() ? ScreenWorkFolder::frameFileName(mode, i) : names.at(i),
                              solidFrame(colours.at(i)));
    }

    // Whether a box showed the text of `id` (its id while no language is loaded).
    // Whether the box shows the text of `id`, whatever fills its places.
    static bool says(const ShownBox& box, const char* id)
    {
        const QString text = VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
        QString pattern = QRegularExpression::escape(text);
        // The escaped places ("\\%1" ...) take any text.
        pattern.replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral(".*"));
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption)
            .match(box.text)
            .hasMatch();
    }

    // The boxes that showed the text of `id`.
    int boxesSaying(const char* id) const
    {
        int n = 0;
        for (const ShownBox& box : qAsConst(m_under->boxes))
            n += says(box, id) ? 1 : 0;
        return n;
    }

    // Five pictures, the second chosen and removed while the steps named in `failing` fail
    // ("remove pic01": its removal; "move pic03": that file's move). Returns the five colours.
    QList<QColor> removeSecondOfFive(const QStringList& failing)
    {
        QList<QColor> five = kPictures;
        five << QColor(255, 255, 255);
        writeFrames(0, five);
        start();
        clickThumbnail(page(), 1);
        RecordingFileOps ops;
        ops.setFailure([failing](const QString& kind, const QString& from, const QString&) {
            const QString file = QFileInfo(from).completeBaseName();
            const bool fails = (kind == "remove" && failing.contains("remove " + file))
                || (kind == "rename" && failing.contains("move " + file));
            return fails ? (kind == "remove" ? EPERM : EIO) : 0;
        });
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        return five;
    }

    QStringList rootFolders() const
    {
        return QDir(m_work->root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        m_work = std::make_unique<WorkFolder>();
        m_gif = m_files.write("anim.gif", tinygif::uniformFrames(4));
        QVERIFY(!m_gif.isEmpty());
    }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // Every pair of the last steps of an animation import fails (each time it is tried, as an
    // immutable folder or a failing disk does): the page shows the new animation when it said
    // nothing, the old one when it said the import failed, and so does the next start, whether
    // the steps work again by then or still fail.
    void failingStepsOfAnAnimationImport_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<bool>("stillFailing");
        QTest::addColumn<bool>("told");
        const int n = int(sizeof kImportSteps / sizeof kImportSteps[0]);
        for (bool still : { false, true }) {
            for (int a = 0; a < n; ++a) {
                for (int b = a; b < n; ++b) {
                    QStringList failing{ kImportSteps[a].name };
                    if (b != a)
                        failing << kImportSteps[b].name;
                    // Only moving the animation aside and the import taking its name decide.
                    const bool told = failing.contains(kImportSteps[0].name) || failing.contains(kImportSteps[1].name);
                    QTest::newRow(qPrintable(failing.join(" + ") + (still ? ", still failing at the next start" : "")))
                        << failing << still << told;
                }
            }
        }
    }

    void failingStepsOfAnAnimationImport()
    {
        QFETCH(QStringList, failing);
        QFETCH(bool, stillFailing);
        QFETCH(bool, told);
        QVERIFY(m_env.loadEnglish());
        writeFrames(1, kOld);
        auto ops = std::make_unique<RecordingFileOps>();
        ops->setFailure([failing](const QString& kind, const QString& from, const QString& to) {
            for (const ImportStep& step : kImportSteps) {
                if (failing.contains(QLatin1String(step.name)) && matches(step, kind, from, to))
                    return step.error;
            }
            return 0;
        });
        start(1);
        importGif();
        const QList<QColor> expected = told ? kOld : kNew;
        QCOMPARE(m_under->boxes.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(boxesSaying("ScreenSet_import_not_saved"), 1);
            // In the system's words for the step that decided.
            const int why = failing.contains(kImportSteps[0].name) ? kImportSteps[0].error : kImportSteps[1].error;
            QVERIFY2(m_under->boxes.at(0).text.contains(ScreenFileOps::reason(why)),
                     qPrintable(m_under->boxes.at(0).text));
        }
        QCOMPARE(describe(frameColours(1)), describe(expected));
        QCOMPARE(page().thumbnailCount(), expected.size());
        // The page reads and writes its frames where they are: a frame changed now is there at
        // the next start.
        clickThumbnail(page(), 1);
        page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 60 });
        drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        QCOMPARE(m_under->boxes.size(), told ? 1 : 0);
        QList<QColor> after = expected;
        after[1] = QColor(Qt::white);
        QCOMPARE(describe(frameColours(1)), describe(after));
        m_under.reset();
        if (!stillFailing)
            ops.reset();

        // The next start, and the one after it with every step working.
        for (int run = 0; run < 2; ++run) {
            start(1);
            QCOMPARE(describe(frameColours(1)), describe(after));
            m_under.reset();
            ops.reset();
        }
        QCOMPARE(rootFolders(), (QStringList{ "gif", "pic" }));
        QCOMPARE(m_work->files(1).size(), after.size());
    }

    // The start after an import could neither take the animation's place nor put the animation
    // back (the animation aside, pieces of the import beside it), killed after each of its steps
    // in turn: the start after that has the animation, and only the frame folders are left.
    void animationPutBackAtAStartKilledAtEveryStep()
    {
        int steps = 0;
        for (int k = -1; k < steps; ++k) {
            const QString row = QString("killed after %1 steps").arg(k);
            cleanup();
            init();
            QVERIFY(QDir(m_work->folder(1)).removeRecursively());
            const QString aside = m_work->root() + "/.gif-replaced";
            const QString import = m_work->folder(ScreenWorkFolder::AnimationImport);
            QVERIFY(QDir().mkpath(aside) && QDir().mkpath(import));
            for (int i = 0; i < kOld.size(); ++i)
                QVERIFY(solidFrame(kOld.at(i)).save(aside + "/" + ScreenWorkFolder::frameFileName(1, i), "PNG"));
            QVERIFY(solidFrame(Qt::white).save(import + "/000.png", "PNG"));
            {
                RecordingFileOps ops;
                ops.stopAfter(k);
                start(1);
                if (k < 0)
                    steps = ops.steps();
                else
                    QVERIFY2(ops.stopped(), qPrintable(row));
                m_under.reset();
            }
            start(1);
            QVERIFY2(describe(frameColours(1)) == describe(kOld), qPrintable(row + ": " + describe(frameColours(1))));
            m_under.reset();
            start(1);
            QCOMPARE(describe(frameColours(1)), describe(kOld));
            QCOMPARE(rootFolders(), (QStringList{ "gif", "pic" }));
        }
        QVERIFY(steps >= 3);
    }

    // Frames an import left in its folder (its removal failed) never join a later import: the
    // later import starts in an empty folder, or, when the folder cannot be emptied, does not
    // start and says so.
    void importNeverStartsOnAnEarlierImportsFrames_data()
    {
        QTest::addColumn<bool>("removalStillFails");
        QTest::newRow("the leftovers can be removed") << false;
        QTest::newRow("the leftovers cannot be removed") << true;
    }

    void importNeverStartsOnAnEarlierImportsFrames()
    {
        QFETCH(bool, removalStillFails);
        QVERIFY(m_env.loadEnglish());
        writeFrames(1, kOld);
        RecordingFileOps ops;
        // The first import cannot take the animation's name, and its frames cannot be removed.
        bool failing = true;
        ops.setFailure([&failing](const QString& kind, const QString& from, const QString& to) {
            if (!failing)
                return 0;
            return matches(kImportSteps[1], kind, from, to) || matches(kImportSteps[4], kind, from, to) ? EIO : 0;
        });
        start(1);
        importGif();
        QCOMPARE(m_under->boxes.size(), 1);
        QCOMPARE(QDir(m_work->folder(ScreenWorkFolder::AnimationImport)).entryList(QDir::Files).size(), 4);
        // A second import of two frames.
        failing = removalStillFails;
        if (removalStillFails)
            ops.setFailure([](const QString& kind, const QString& from, const QString& to) {
                return matches(kImportSteps[4], kind, from, to) ? EIO : 0;
            });
        m_gif = m_files.write("two.gif", tinygif::uniformFrames(2));
        importGif();
        const QList<QColor> expected = removalStillFails ? kOld : kNew.mid(0, 2);
        QCOMPARE(m_under->boxes.size(), removalStillFails ? 2 : 1);
        QCOMPARE(describe(frameColours(1)), describe(expected));
        m_under.reset();
        ops.setFailure(nullptr);
        start(1);
        QCOMPARE(describe(frameColours(1)), describe(expected));
        QCOMPARE(m_work->files(1).size(), expected.size());
    }

    // An import that ends with no frame taken (here the page takes none) keeps the animation.
    void importWithNoFrameTakenKeepsTheAnimation()
    {
        DeviceScreenSet::Caps caps;
        caps.animationFrames = 0;
        start(1, caps);
        // Two frames made by hand.
        QTest::mouseClick(ui().pushButton_frame_add_gif, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_frame_add_gif, Qt::LeftButton);
        QCOMPARE(page().frameCount(1), 2);
        importGif();
        QCOMPARE(page().frameCount(1), 2);
        m_under.reset();
        start(1);
        QCOMPARE(page().frameCount(1), 2);
        QCOMPARE(m_work->files(1).size(), 2);
    }

    // After an import the page's frames are the animation's: a stroke on one is saved where the
    // next start reads it, also where the old animation's folder could not be renumbered (one of
    // its files cannot be renamed) and the page listed only some of its files.
    void framesChangedAfterAnImportAreSaved_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("listed");
        QTest::newRow("an animation") << QStringList{ "000.png", "001.png", "002.png" } << 3;
        QTest::newRow("an animation that could not be renumbered") << QStringList{ "000.png", "002.png", "004.png" } << 1;
    }

    void framesChangedAfterAnImportAreSaved()
    {
        QFETCH(QStringList, names);
        QFETCH(int, listed);
        writeFrames(1, kOld, names);
        RecordingFileOps ops;
        ops.setFailure([](const QString& kind, const QString& from, const QString&) {
            return kind == "rename" && from.endsWith("/gif/004.png") ? EIO : 0;
        });
        start(1);
        QCOMPARE(describe(frameColours(1)), describe(kOld.mid(0, listed)));
        importGif();
        clickThumbnail(page(), 2);
        page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 60 });
        drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        QCOMPARE(m_under->boxes.size(), 0);
        m_under.reset();
        start(1);
        QList<QColor> expected = kNew;
        expected[2] = QColor(Qt::white);
        QCOMPARE(describe(frameColours(1)), describe(expected));
    }

    // A start whose renumbering fails on one file (it cannot be renamed) undoes the renames it
    // made; the page lists the frames that are at their names, and never writes over, moves or
    // removes the files it does not list. The next start that can renumber has every frame.
    void renumberingThatFailsIsUndone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("adding frames") << "add";
        QTest::newRow("removing a frame") << "remove";
        QTest::newRow("deleting all frames") << "delete all";
    }

    void renumberingThatFailsIsUndone()
    {
        QFETCH(QString, action);
        QVERIFY(m_env.loadEnglish());
        const QStringList names{ "pic00.png", "pic02.png", "pic03.png", "pic05.png" };
        writeFrames(0, kPictures, names);
        {
            RecordingFileOps ops;
            ops.setFailure([](const QString& kind, const QString& from, const QString&) {
                return kind == "rename" && from.endsWith("/pic05.png") ? EIO : 0;
            });
            start();
            QCOMPARE(m_work->files(0), names);
            QCOMPARE(QDir(m_work->folder(0)).entryList(QDir::Files | QDir::Hidden), names);
            QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 1)));
            if (action == "add") {
                // pic01 is free; pic02 holds a frame the page does not list.
                QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
                QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
                QCOMPARE(page().frameCount(0), 3);
                QTRY_COMPARE(m_under->boxes.size(), 1);
                QCOMPARE(boxesSaying("ScreenSet_frame_not_saved"), 1);
            } else if (action == "remove") {
                QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
                clickThumbnail(page(), 0);
                QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
                QCOMPARE(page().frameCount(0), 1);
            } else {
                QTest::mouseClick(ui().pushButton_delete, Qt::LeftButton);
            }
            for (int i = 1; i < names.size(); ++i)
                QCOMPARE(m_work->colourOf(0, names.at(i)), kPictures.at(i));
            m_under.reset();
        }
        start();
        QList<QColor> expected = kPictures;
        if (action == "add")
            expected.insert(1, QColor(Qt::black));
        else if (action == "remove" || action == "delete all")
            expected.removeFirst();
        if (action == "remove")
            expected.prepend(QColor(Qt::black));
        QCOMPARE(describe(frameColours(0)), describe(expected));
    }

    // A start whose renumbering stops halfway (a frame cannot take its name back from its hidden
    // one) lists only the frames at their names: none is shown blank. The next start has them all.
    void renumberingThatStopsHalfwayListsWhatItHas()
    {
        writeFrames(0, kPictures.mid(0, 3), { "pic00.png", "pic02.png", "pic03.png" });
        {
            RecordingFileOps ops;
            ops.setFailure([](const QString& kind, const QString& from, const QString&) {
                return kind == "rename" && from.endsWith("/.moving-1.png") ? EIO : 0;
            });
            start();
            QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 1)));
            m_under.reset();
        }
        start();
        QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 3)));
    }

    // After a renumbering that could not be made, frames added after the files the page does not
    // list, and a removal before them: the files after the removed frame move down only as far as
    // a file the page does not list, which stays as it is.
    void removalStopsBeforeAnUnlistedFile()
    {
        writeFrames(0, kPictures, { "pic00.png", "pic01.png", "pic03.png", "pic05.png" });
        {
            RecordingFileOps ops;
            ops.setFailure([](const QString& kind, const QString& from, const QString&) {
                return kind == "rename" && from.endsWith("/pic03.png") ? EIO : 0;
            });
            start();
            QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 2)));
            // Frames 2 and 4 get files; frame 3's name holds a frame the page does not list.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
            clickThumbnail(page(), 1);
            QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
            QCOMPARE(m_work->colourOf(0, "pic03.png"), kPictures.at(2));
            QCOMPARE(m_work->colourOf(0, "pic05.png"), kPictures.at(3));
            m_under.reset();
        }
        start();
        const QColor black(Qt::black);
        QCOMPARE(describe(frameColours(0)), describe({ kPictures.at(0), black, kPictures.at(2), black, kPictures.at(3) }));
    }

    // Removing frame 1 of five while its steps fail: the page has the frames left, and says the
    // frame is back at the next start exactly when its file stayed; the next start shows that.
    void removalWithFailingSteps_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<bool>("told");
        const QStringList steps{ "remove pic01", "move pic02", "move pic03" };
        for (int a = 0; a < steps.size(); ++a) {
            for (int b = a; b < steps.size(); ++b) {
                QStringList failing{ steps.at(a) };
                if (b != a)
                    failing << steps.at(b);
                const bool told = failing.contains("remove pic01") && failing.contains("move pic02");
                QTest::newRow(qPrintable(failing.join(" + "))) << failing << told;
            }
        }
    }

    void removalWithFailingSteps()
    {
        QFETCH(QStringList, failing);
        QFETCH(bool, told);
        const QList<QColor> five = removeSecondOfFive(failing);
        QList<QColor> left = five;
        left.removeAt(1);
        QCOMPARE(describe(frameColours(0)), describe(left));
        QCOMPARE(m_under->boxes.size(), told ? 1 : 0);
        if (told)
            QCOMPARE(boxesSaying("ScreenSet_frame_not_removed"), 1);
        m_under.reset();
        start();
        QCOMPARE(describe(frameColours(0)), describe(told ? five : left));
    }

    // A removal whose moves stop at a file that cannot be moved leaves the frames after it under
    // the names they had. What the page then does to those frames (a stroke, a frame added, another
    // removal) keeps the folder in frame order: the next start shows each frame once, as the page
    // shows it, but for a removed frame whose file stayed, which the user was told comes back.
    void changesAfterARemovalWhoseMovesStopped_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<QColor>>("expected");
        QTest::addColumn<QList<QColor>>("nextStart");
        const QColor pen(10, 20, 30);
        const QColor red = kPictures.at(0), green = kPictures.at(1), blue = kPictures.at(2), yellow = kPictures.at(3),
                     white(255, 255, 255);
        // The third file's move fails: pic00, pic01 (the blue frame), pic03 and pic04 stay.
        const QStringList move3{ "move pic03" };
        auto row = [](const char* name, const QStringList& failing, const QString& change, int at,
                      const QList<QColor>& expected, const QList<QColor>& nextStart) {
            QTest::newRow(name) << failing << change << at << expected << nextStart;
        };
        const QList<QColor> stroke1{ red, pen, yellow, white };
        const QList<QColor> stroke2{ red, blue, pen, white };
        const QList<QColor> stroke3{ red, blue, yellow, pen };
        const QList<QColor> added{ red, blue, yellow, white, QColor(Qt::black) };
        row("stroke on the frame before the stopped move", move3, "stroke", 1, stroke1, stroke1);
        row("stroke on the frame that did not move", move3, "stroke", 2, stroke2, stroke2);
        row("stroke on the last frame", move3, "stroke", 3, stroke3, stroke3);
        row("frame added", move3, "add", -1, added, added);
        row("first frame removed", move3, "remove", 0, { blue, yellow, white }, { blue, yellow, white });
        row("frame that did not move removed", move3, "remove", 2, { red, blue, white }, { red, blue, white });
        row("last frame removed", move3, "remove", 3, { red, blue, yellow }, { red, blue, yellow });
        // The removed frame's file stays and nothing moves: the user is told it comes back.
        const QStringList stuck{ "remove pic01", "move pic02" };
        row("stroke after a removal that did not take", stuck, "stroke", 1, { red, pen, yellow, white },
            { red, green, pen, yellow, white });
        row("frame added after a removal that did not take", stuck, "add", -1, added,
            { red, green, blue, yellow, white, QColor(Qt::black) });
    }

    void changesAfterARemovalWhoseMovesStopped()
    {
        QFETCH(QStringList, failing);
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(QList<QColor>, expected);
        QFETCH(QList<QColor>, nextStart);
        const QList<QColor> five = removeSecondOfFive(failing);
        const bool told = failing.contains("remove pic01");
        QCOMPARE(boxesSaying("ScreenSet_frame_not_removed"), told ? 1 : 0);
        QList<QColor> left = five;
        left.removeAt(1);
        QCOMPARE(describe(frameColours(0)), describe(left));

        if (change == "stroke") {
            clickThumbnail(page(), row);
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(10, 20, 30), 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        } else if (change == "add") {
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        } else {
            clickThumbnail(page(), row);
            QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        }
        QCOMPARE(describe(frameColours(0)), describe(expected));
        // Nothing more was said: nothing more is lost.
        QCOMPARE(m_under->boxes.size(), told ? 1 : 0);
        m_under.reset();
        start();
        QCOMPARE(describe(frameColours(0)), describe(nextStart));
    }

    // A picture imported into a frame on a full disk: the page shows it, and says the frame is
    // at its last saved version at the next start, which shows that.
    void pictureImportOnAFullDiskIsToldAsTheNextStartShowsIt()
    {
        writeFrames(0, kPictures.mid(0, 2));
        m_gif = m_files.filePath("blue.png");
        QVERIFY(solidFrame(QColor(0, 0, 255)).save(m_gif, "PNG"));
        start();
        clickThumbnail(page(), 0);
        {
            RecordingFileOps disk;
            disk.setSpaceLeft(0);
            QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
            finishImport(page());
        }
        QCOMPARE(describe(frameColours(0)), describe({ QColor(0, 0, 255), kPictures.at(1) }));
        QCoreApplication::processEvents();
        QCOMPARE(m_under->boxes.size(), 1);
        QCOMPARE(boxesSaying("ScreenSet_frame_change_not_saved"), 1);
        m_under.reset();
        start();
        QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 2)));
    }

    // With writes refused, each frame's failure is told once, for that frame, once the action has
    // returned: "will be missing" for a frame never saved, "as last saved" for a saved one; more
    // strokes on a frame already told say nothing, until a write of that frame succeeds. The next
    // start shows what was told.
    void failureIsToldForItsFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pictures") << 0;
        QTest::newRow("animation") << 1;
    }

    void failureIsToldForItsFrame()
    {
        QFETCH(int, mode);
        QVERIFY(m_env.loadEnglish());
        writeFrames(mode, kPictures.mid(0, 2));
        start(mode);
        QPushButton* add = mode == 0 ? ui().pushButton_add : ui().pushButton_frame_add_gif;
        QList<const char*> told;
        int toldBefore = 0;
        auto expectTold = [&](const QString& row) {
            // Nothing while the action runs; told once it has returned to the event loop.
            QCOMPARE(m_under->boxes.size(), toldBefore);
            toldBefore = told.size();
            QCoreApplication::processEvents();
            QCOMPARE(m_under->boxes.size(), told.size());
            for (int i = 0; i < told.size(); ++i)
                QVERIFY2(says(m_under->boxes.at(i), told.at(i)), qPrintable(row + ": " + m_under->boxes.at(i).text));
        };
        auto stroke = [&](int frame, const QColor& colour) {
            clickThumbnail(page(), frame);
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ colour, 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        };
        {
            RecordingFileOps disk;
            disk.setSpaceLeft(0);
            QTest::mouseClick(add, Qt::LeftButton);
            told << "ScreenSet_frame_not_saved";
            expectTold("new frame told");
            // The frame as the page names it, the folder that cannot be written, the reason.
            QCOMPARE(m_under->boxes.at(0).text,
                     VnLanguageManager::getInstance()
                         ->getText("ScreenSet_frame_not_saved", QString())
                         .arg(VnLanguageManager::getInstance()->getText("ScreenSet_thumbnail_name", QString()).arg(3),
                              QDir::toNativeSeparators(ScreenWorkFolder::folderOf(mode)), QStringLiteral("no space left on the disk")));
            stroke(2, Qt::white);
            expectTold("stroke on the new frame");
            stroke(0, Qt::white);
            told << "ScreenSet_frame_change_not_saved";
            expectTold("stroke on a saved frame told");
            stroke(0, Qt::gray);
            stroke(0, Qt::white);
            stroke(2, Qt::gray);
            expectTold("more strokes");
            disk.setSpaceLeft(-1);
            stroke(1, Qt::white);
            expectTold("a frame saved");
            disk.setSpaceLeft(0);
            stroke(1, Qt::gray);
            told << "ScreenSet_frame_change_not_saved";
            expectTold("a saved frame's next failure told");
            stroke(0, Qt::gray);
            expectTold("the first frame still told");
            // Once the first frame is saved, its next failure is told again.
            disk.setSpaceLeft(-1);
            stroke(0, Qt::white);
            expectTold("the first frame saved");
            disk.setSpaceLeft(0);
            stroke(0, Qt::gray);
            told << "ScreenSet_frame_change_not_saved";
            expectTold("the first frame's next failure told again");
        }
        m_under.reset();
        start(mode);
        QCOMPARE(describe(frameColours(mode)), describe({ QColor(Qt::white), QColor(Qt::white) }));
    }

    // A stroke that cannot be saved (a full disk) is told as what the next start shows, the
    // frame as it was last saved, in every language.
    void unsavedStrokeIsToldAsTheNextStartShowsIt_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language :
             { "English", "Chinese", "French", "German", "Italian", "Japanese", "Korean", "Spanish", "Ukrainian" })
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void unsavedStrokeIsToldAsTheNextStartShowsIt()
    {
        QFETCH(QString, language);
        VnLanguageManager* texts = VnLanguageManager::getInstance();
        QVERIFY(texts->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language + ".xml"));
        const QString missing = texts->getText("ScreenSet_frame_not_saved", QString());
        const QString kept = texts->getText("ScreenSet_frame_change_not_saved", QString());
        QVERIFY(kept != "ScreenSet_frame_change_not_saved" && kept != missing);
        QVERIFY(kept.contains("%1") && kept.contains("%2") && kept.contains("%3"));
        QVERIFY(missing.contains("%1") && missing.contains("%2") && missing.contains("%3"));
        writeFrames(0, kPictures.mid(0, 2));
        start();
        clickThumbnail(page(), 0);
        {
            RecordingFileOps disk;
            disk.setSpaceLeft(0);
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        }
        QTRY_COMPARE(m_under->boxes.size(), 1);
        // The frame as the page names it, the folder that cannot be written and the system's reason,
        // in the page's box.
        const QString frame = texts->getText("ScreenSet_thumbnail_name", QString()).arg(1);
        // The reason in the language too, never the system's English.
        const QString noSpace = texts->getText("msg_reason_no_space", QString());
        QVERIFY(noSpace != "msg_reason_no_space");
        QVERIFY(language == "English" || noSpace != "no space left on the disk");
        QCOMPARE(m_under->boxes.at(0).text,
                 kept.arg(frame, QDir::toNativeSeparators(ScreenWorkFolder::folderOf(0)), noSpace));
        QCOMPARE(m_under->boxes.at(0).caption, texts->getText("ScreenSet_message_caption", QString()));
        m_under.reset();
        start();
        QCOMPARE(describe(frameColours(0)), describe(kPictures.mid(0, 2)));
        QVERIFY(m_env.loadEnglish());
    }
};

QTEST_MAIN(TestLcdFileSteps)
#include "tst_lcdfilesteps.moc"
