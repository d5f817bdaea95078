// Pictures of the program read by path: every size of an icon file, and nothing from what is no
// picture file (a FIFO, an endless device, a picture declaring a size beyond the bound).

#include "vnpicturefile.h"

#include "tempfolder.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#ifndef CORVANE_BUILT_DATA_DIR
#error "CORVANE_BUILT_DATA_DIR must name the data folder beside the built program"
#endif

namespace {

// Builds a red PNG of the given size in memory, so the tests need no picture files on disk. It
// gives one picture of known size and one that is one pixel wider than VnPictureFile::MaxSide.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestVnPictureFile : public QObject
{
    Q_OBJECT

private slots:
    // The icon file in the built data folder holds four sizes, and icon() must expose each of them
    // in this order.
    void iconFileGivesEverySize()
    {
        const QIcon icon = VnPictureFile::icon(QStringLiteral(CORVANE_BUILT_DATA_DIR "/images/DeviceDriver.ico"));
        QCOMPARE(icon.availableSizes(), (QList<QSize>{ QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256) }));
    }

    void pictureOfAFile()
    {
        TempFolder folder;
        const QPixmap picture = VnPictureFile::pixmap(folder.write("logo.png", png(45, 40)));
        QCOMPARE(picture.size(), QSize(45, 40));
    }

    void noPicture_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("missing") << "missing";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "endless";
        QTest::newRow("folder") << "folder";
        QTest::newRow("no picture") << "text";
        QTest::newRow("wider than a picture of the program") << "wide";
    }

    // Each row leaves picture.png missing or puts something there: plain text, an over-wide PNG,
    // or through makeNoFile a FIFO, a link to an endless device or a folder. Both pixmap and icon
    // must return null, so neither may wait on the FIFO or read the device without end.
    void noPicture()
    {
        QFETCH(QString, entry);
        TempFolder folder;
        QString path = folder.filePath("picture.png");
        if (entry == "text")
            path = folder.write("picture.png", "not a picture");
        else if (entry == "wide")
            path = folder.write("picture.png", png(VnPictureFile::MaxSide + 1, 1));
        else if (entry != "missing")
            path = folder.makeNoFile(entry, "picture.png");
        // An empty path means the entry was not made, and a null result would then prove nothing.
        QVERIFY(!path.isEmpty());
        QVERIFY(VnPictureFile::pixmap(path).isNull());
        QVERIFY(VnPictureFile::icon(path).isNull());
    }
};

QTEST_MAIN(TestVnPictureFile)
#include "tst_vnpicturefile.moc"
