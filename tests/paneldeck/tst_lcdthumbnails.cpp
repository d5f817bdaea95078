// The LCD page's thumbnail list as the user meets it: the current frame's ring and the focus ring
// in every theme, the hover border and the hand cursor following the mouse and the wheel, the
// rows a screen reader hears, and the mark following its frame when rows come and go.

#include "lcdpagefixture.h"

#include "uitestenvironment.h"

#include "paneldeck/pages/pageframe.h"
#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "vnlanguagemanager.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace lcdtest;

namespace {

const QList<QColor> kColours = { QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 70, 200), QColor(220, 200, 40),
                                 QColor(40, 190, 200), QColor(190, 40, 190) };

double luminance(const QColor& c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The pixels of the band `inner` to `outer` pixels beyond a thumbnail's sides (its rounded
// corners left out) that stand out from the list's background by at least 3:1, as a mark must to
// be seen.
int markPixels(const QImage& viewport, const QRect& thumbnail, int inner, int outer, const QColor& background)
{
    const QRect out = thumbnail.adjusted(-outer, -outer, outer, outer);
    const QRect in = thumbnail.adjusted(-inner, -inner, inner, inner);
    const int corner = 16;
    const QRect across = thumbnail.adjusted(corner, -outer, -corner, outer);
    const QRect down = thumbnail.adjusted(-outer, corner, outer, -corner);
    int n = 0;
    for (int y = out.top(); y <= out.bottom(); ++y) {
        for (int x = out.left(); x <= out.right(); ++x) {
            if (in.contains(x, y) || !viewport.rect().contains(x, y)
                || !(across.contains(x, y) || down.contains(x, y)))
                continue;
            if (contrast(viewport.pixelColor(x, y), background) >= 3.0)
                ++n;
        }
    }
    return n;
}

} // namespace

class TestLcdThumbnails : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }
    ScreenThumbnailView* view() { return page().thumbnailView(); }

    // A page in a theme with `count` frames of one mode (small pictures, coloured in turn), shown
    // at the size the page has on a screen.
    void start(const QString& theme, int mode, int count, const QSize& screen = QSize(1920, 1080))
    {
        m_env.setTheme(theme);
        for (int i = 0; i < count; ++i)
            m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, i),
                              solidFrame(kColours.at(i % kColours.size()), QSize(16, 9)));
        m_under = std::make_unique<PageUnderTest>();
        page().resize(PageFrame::of(screen).content.size().expandedTo(page().minimumSizeHint()));
        page().show();
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        // The keys reach the page as they do the window the user works in.
        page().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page()));
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(page().thumbnailCount(), count);
    }

    QImage viewportPicture() { return view()->viewport()->grab().toImage(); }
    // The list's own background, beside the thumbnails.
    QColor background(const QImage& picture) { return picture.pixelColor(1, picture.height() / 2); }
    int currentRing(const QImage& picture, int row)
    {
        return markPixels(picture, view()->thumbnailRect(row), 1, ScreenThumbnailView::kCurrentRing, background(picture));
    }
    int focusRing(const QImage& picture, int row)
    {
        return markPixels(picture, view()->thumbnailRect(row), ScreenThumbnailView::kCurrentRing + 1,
                          ScreenThumbnailView::kFocusRing, background(picture));
    }
    void moveMouse(const QPoint& to)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view()->viewport(), &move);
    }

private slots:
    void init() { m_work = std::make_unique<WorkFolder>(); }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // Click frame 2 and press Down: frame 3 has the focus and shows it with a ring that stands out
    // in every theme and is not the current frame's; Space chooses it. A click puts the ring away.
    void focusShowsInEveryTheme_data() { UiTestEnvironment::addThemeRows(); }

    void focusShowsInEveryTheme()
    {
        QFETCH(QString, theme);
        start(theme, 0, 5);
        clickThumbnail(page(), 2);
        QCOMPARE(page().currentFrameIndex(), 2);
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(view()->currentIndex().row(), 3);

        QImage shown = viewportPicture();
        QVERIFY2(focusRing(shown, 3) > 200, qPrintable(QString::number(focusRing(shown, 3))));
        for (int row : { 1, 2, 4 })
            QCOMPARE(focusRing(shown, row), 0);
        // The focus ring is not the current frame's: frame 3 has no current ring, frame 2 has.
        QCOMPARE(currentRing(shown, 3), 0);
        QVERIFY(currentRing(shown, 2) > 200);

        QTest::keyClick(view(), Qt::Key_Space);
        QCOMPARE(page().currentFrameIndex(), 3);
        QCOMPARE(markedThumbnail(page()), 3);
        shown = viewportPicture();
        QVERIFY(focusRing(shown, 3) > 200);
        QVERIFY(currentRing(shown, 3) > 200);
        QCOMPARE(currentRing(shown, 2), 0);

        clickThumbnail(page(), 0);
        QCOMPARE(page().currentFrameIndex(), 0);
        shown = viewportPicture();
        for (int row = 0; row < 5; ++row)
            QCOMPARE(focusRing(shown, row), 0);
    }

    // Tabbing into the list puts the focus ring on the current frame's thumbnail.
    void tabbingInShowsTheCurrentFrame()
    {
        start(QStringLiteral("dark"), 0, 5);
        QCOMPARE(page().currentFrameIndex(), 4);
        ui().pushButton_add->setFocus(Qt::OtherFocusReason);
        view()->setFocus(Qt::TabFocusReason);
        QVERIFY(view()->hasFocus());
        QCOMPARE(view()->currentIndex().row(), 4);
        const QImage shown = viewportPicture();
        QVERIFY(focusRing(shown, 4) > 200);
        QCOMPARE(focusRing(shown, 3), 0);
        QTest::keyClick(view(), Qt::Key_Up);
        QTest::keyClick(view(), Qt::Key_Return);
        QCOMPARE(page().currentFrameIndex(), 3);

        // Keys that moved on from the current frame without choosing: Tab out and back lands on
        // the current frame again.
        clickThumbnail(page(), 2);
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(view()->currentIndex().row(), 3);
        QTest::keyClick(view(), Qt::Key_Tab);
        QVERIFY(!view()->hasFocus());
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(view()->hasFocus());
        QCOMPARE(page().currentFrameIndex(), 2);
        QCOMPARE(view()->currentIndex().row(), 2);
        QVERIFY(focusRing(viewportPicture(), 2) > 200);
    }

    // A screen reader hears which frame has the keyboard focus: the focused row is the list's
    // focus child, and follows the keys.
    void focusedRowIsTheListsFocusChild()
    {
        QVERIFY(m_env.loadEnglish());
        start(QStringLiteral("light"), 0, 5);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
        QVERIFY(list);
        ui().pushButton_add->setFocus(Qt::OtherFocusReason);
        QVERIFY(!list->focusChild());
        view()->setFocus(Qt::TabFocusReason);
        QVERIFY(list->focusChild());
        QCOMPARE(list->focusChild()->text(QAccessible::Name), QStringLiteral("Frame 5"));
        QVERIFY(list->focusChild()->state().focused);
        QTest::keyClick(view(), Qt::Key_Up);
        QTest::keyClick(view(), Qt::Key_Up);
        QCOMPARE(list->focusChild(), list->child(2));
        QCOMPARE(list->focusChild()->text(QAccessible::Name), QStringLiteral("Frame 3"));
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // After Remove frame the frame that took its place (or, for the last one, the one before it)
    // is the one shown and the one marked, with a ring that stands out in every theme. The
    // thumbnail under the mouse has a border of its own, whole, and no ring.
    void removedFrameLeavesTheShownOneMarked_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("shown");
        for (const QString& theme : UiTestEnvironment::themes()) {
            QTest::addRow("%s middle", qPrintable(theme)) << theme << 1 << 1;
            QTest::addRow("%s last", qPrintable(theme)) << theme << 3 << 2;
        }
    }

    void removedFrameLeavesTheShownOneMarked()
    {
        QFETCH(QString, theme);
        QFETCH(int, removed);
        QFETCH(int, shown);
        start(theme, 0, 4);
        clickThumbnail(page(), removed);
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 3);
        QCOMPARE(page().currentFrameIndex(), shown);
        QCOMPARE(markedThumbnail(page()), shown);

        const int hovered = shown == 0 ? 1 : 0;
        moveMouse(view()->thumbnailRect(hovered).center());
        QCOMPARE(view()->hoveredRow(), hovered);
        const QImage picture = viewportPicture();
        QVERIFY2(currentRing(picture, shown) > 400, qPrintable(QString::number(currentRing(picture, shown))));
        for (int row = 0; row < 3; ++row) {
            if (row != shown)
                QCOMPARE(currentRing(picture, row), 0);
        }
        // The hover border shows both its pixels, in a colour of its own beside the plain one.
        const QRect at = view()->thumbnailRect(hovered);
        const QColor outer = picture.pixelColor(at.center().x(), at.top());
        const QColor inner = picture.pixelColor(at.center().x(), at.top() + 1);
        QCOMPARE(inner, outer);
        const int plain = 3 - shown - hovered;
        QVERIFY(outer != picture.pixelColor(view()->thumbnailRect(plain).center().x(), view()->thumbnailRect(plain).top()));
    }

    // The frame marked after Remove frame is the chosen one: Remove frame stays enabled and takes
    // it (the marked thumbnail takes no click), down to the lone frame. After each removal the
    // board, the thumbnails and the files show the frames left, and so does the next start.
    void removeFrameTakesTheMarkedFrame()
    {
        m_env.setTheme(QStringLiteral("light"));
        m_under = std::make_unique<PageUnderTest>();
        page().show();
        QCOMPARE(page().frameCount(0), 1);
        // Three frames added, each with a stroke of its own colour over the blank.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ kColours.at(i), 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        }
        QList<QColor> frames = { QColor(Qt::black), kColours.at(0), kColours.at(1), kColours.at(2) };
        clickThumbnail(page(), 1);

        auto middle = [](const QImage& image) {
            return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
        };
        int current = 1;
        while (!frames.isEmpty()) {
            QVERIFY(ui().pushButton_frame_reduce->isEnabled());
            QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
            frames.removeAt(current);
            current = qMin(current, frames.size() - 1);
            const QString left = describeColours(frames);
            QCOMPARE(page().frameCount(0), frames.size());
            QCOMPARE(page().currentFrameIndex(), current);
            QCOMPARE(markedThumbnail(page()), current);
            // The thumbnails keep the screen's 16-bit colours: each channel within 8 of the frame's.
            QCOMPARE(page().thumbnailCount(), frames.size());
            for (int row = 0; row < frames.size(); ++row) {
                const QColor shown = middle(thumbnailPicture(page(), row));
                const QColor frame = frames.at(row);
                QVERIFY2(qAbs(shown.red() - frame.red()) <= 8 && qAbs(shown.green() - frame.green()) <= 8
                             && qAbs(shown.blue() - frame.blue()) <= 8,
                         qPrintable(describeColours({ shown, frame })));
            }
            QCOMPARE(page().isBoardShown(), current >= 0);
            if (current >= 0)
                QCOMPARE(middle(page().drawingBoard()->canvas().toImage()), frames.at(current));
            // One file per frame left, at the names of their positions; what each holds (its
            // strokes kept beside its picture) is what the next start below shows.
            QStringList names;
            for (int i = 0; i < frames.size(); ++i)
                names << ScreenWorkFolder::frameFileName(0, i);
            QCOMPARE(m_work->files(0), names);
            // Remove frame waits only while no frame is left.
            QCOMPARE(ui().pushButton_frame_reduce->isEnabled(), !frames.isEmpty());
            QVERIFY(m_under->boxes.isEmpty());
            if (!frames.isEmpty()) {
                PageUnderTest next;
                QCOMPARE(describeColours(shownColours(next.page(), 0)), left);
            }
        }
        // With no picture left the next start begins with a blank one.
        m_under.reset();
        PageUnderTest next;
        QCOMPARE(describeColours(shownColours(next.page(), 0)), describeColours({ QColor(Qt::black) }));
    }

    // A wheel turn under a resting mouse: the thumbnail now under it is the hovered one, the one
    // that scrolled away is not.
    void hoverFollowsTheWheel()
    {
        start(QStringLiteral("light"), 1, 40);
        const QPoint pointer = view()->thumbnailRect(1).center();
        moveMouse(pointer);
        QCOMPARE(view()->hoveredRow(), 1);
        QWheelEvent wheel(QPointF(pointer), QPointF(view()->viewport()->mapToGlobal(pointer)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view()->viewport(), &wheel);
        QVERIFY(view()->verticalScrollBar()->value() > 0);
        const int under = view()->rowAt(pointer);
        QCOMPARE(under, 2);
        QCOMPARE(view()->hoveredRow(), under);
        QCOMPARE(view()->viewport()->cursor().shape(), Qt::PointingHandCursor);
        const QImage picture = viewportPicture();
        const QRect now = view()->thumbnailRect(under);
        const QRect before = view()->thumbnailRect(1);
        QVERIFY(picture.pixelColor(now.center().x(), now.top()) != picture.pixelColor(before.center().x(), before.top()));
    }

    // The hand shows over a thumbnail that takes a click, not over the one just chosen.
    void handLeavesTheChosenThumbnail()
    {
        start(QStringLiteral("light"), 0, 3);
        QWidget* viewport = view()->viewport();
        const QPoint first = view()->thumbnailRect(0).center();
        moveMouse(first);
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(page().currentFrameIndex(), 0);
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        moveMouse(view()->thumbnailRect(1).center());
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        moveMouse(view()->thumbnailRect(0).center());
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    }

    // A screen reader meets the list with a list item per frame, named after it (the current one
    // selected, the others to be pressed), and the list's scroll bar.
    void screenReaderHearsTheRows()
    {
        QVERIFY(m_env.loadEnglish());
        start(QStringLiteral("light"), 1, 40);
        clickThumbnail(page(), 4);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 41);
        for (int row : { 0, 4, 39 }) {
            QAccessibleInterface* item = list->child(row);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Frame %1").arg(row + 1));
            QCOMPARE(item->state().selected, row == 4);
            QCOMPARE(list->indexOfChild(item), row);
            QCOMPARE(item->parent(), list);
        }
        QAccessibleInterface* bar = list->child(40);
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::ScrollBar);
        QCOMPARE(bar->object(), view()->verticalScrollBar());
        QCOMPARE(list->indexOfChild(bar), 40);
        QVERIFY(!list->child(41));
        QCOMPARE(list->child(0)->rect().center(), view()->viewport()->mapToGlobal(view()->thumbnailRect(0).center()));
        QCOMPARE(list->childAt(list->child(1)->rect().center().x(), list->child(1)->rect().center().y()), list->child(1));

        // Pressing a row chooses its frame; the current one has nothing to press.
        QVERIFY(list->child(4)->actionInterface()->actionNames().isEmpty());
        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(page().currentFrameIndex(), 1);
        QVERIFY(list->child(1)->state().selected);

        // The rows are named by their places when frames go.
        QTest::mouseClick(ui().pushButton_frame_reduce_gif, Qt::LeftButton);
        QCOMPARE(list->childCount(), 40);
        QCOMPARE(list->child(38)->text(QAccessible::Name), QStringLiteral("Frame 39"));
        QCOMPARE(list->child(39)->role(), QAccessible::ScrollBar);
    }

    // Rows taken out of or put into the list above the marked one move the mark with its frame;
    // the marked row itself taken out leaves no row marked.
    void markFollowsItsFrame_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("marked");
        QTest::newRow("first removed") << false << 0 << 2;
        QTest::newRow("row above removed") << false << 2 << 2;
        QTest::newRow("marked removed") << false << 3 << -1;
        QTest::newRow("row below removed") << false << 4 << 3;
        QTest::newRow("row put first") << true << 0 << 4;
        QTest::newRow("row put at the marked one") << true << 3 << 4;
        QTest::newRow("row put below") << true << 4 << 3;
    }

    void markFollowsItsFrame()
    {
        QFETCH(bool, insert);
        QFETCH(int, row);
        QFETCH(int, marked);
        ScreenThumbnailModel frames;
        frames.reset(5);
        frames.setMarked(3);
        QSignalSpy changes(&frames, &ScreenThumbnailModel::markedChanged);
        if (insert)
            frames.insertFrame(row);
        else
            frames.removeFrame(row);
        QCOMPARE(frames.marked(), marked);
        for (int r = 0; r < frames.rowCount(); ++r)
            QCOMPARE(frames.index(r).data(ScreenThumbnailModel::MarkedRole).toBool(), r == marked);
        QCOMPARE(changes.count(), marked < 0 ? 1 : 0);
    }

    // The list at 40 and 300 frames in each theme on the two screens: the rings fit beside and
    // between the thumbnails. With CORVANE_SCREENSHOT_DIR set the page is written out.
    void look_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("frames");
        for (const QString& theme : UiTestEnvironment::themes()) {
            for (const QSize& screen : { QSize(1366, 768), QSize(1920, 1080) }) {
                for (int frames : { 40, 300 })
                    QTest::addRow("%s %dx%d %d", qPrintable(theme), screen.width(), screen.height(), frames)
                        << theme << screen << frames;
            }
        }
    }

    void look()
    {
        QFETCH(QString, theme);
        QFETCH(QSize, screen);
        QFETCH(int, frames);
        QVERIFY(m_env.loadEnglish());
        start(theme, 1, frames, screen);
        clickThumbnail(page(), frames - 2);
        QTest::keyClick(view(), Qt::Key_Up);
        moveMouse(view()->thumbnailRect(frames - 4).center());
        const QRect at = view()->thumbnailRect(frames - 3);
        QVERIFY(at.left() >= ScreenThumbnailView::kFocusRing);
        QVERIFY(view()->viewport()->width() - at.right() - 1 >= ScreenThumbnailView::kFocusRing);
        QVERIFY(view()->thumbnailRect(frames - 2).top() - at.bottom() - 1 >= 2 * ScreenThumbnailView::kFocusRing);
        const QImage picture = viewportPicture();
        QVERIFY(focusRing(picture, frames - 3) > 200);
        QVERIFY(currentRing(picture, frames - 2) > 400);
        QVERIFY(UiTestEnvironment::saveScreenshot(
            &page(), QStringLiteral("lcdthumbnails-%1-%2x%3-%4").arg(theme).arg(screen.width()).arg(screen.height()).arg(frames)));
    }
};

QTEST_MAIN(TestLcdThumbnails)
#include "tst_lcdthumbnails.moc"
