#include "lcdpagefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QtTest>

namespace lcdtest {

QImage solidFrame(const QColor& colour, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void drawStroke(QWidget* board, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, to);
}

WorkFolder::WorkFolder()
{
    ScreenWorkFolder::setRoot(root());
    ScreenWorkFolder::ensureFolders();
}

WorkFolder::~WorkFolder()
{
    ScreenWorkFolder::setRoot(QString());
}

void WorkFolder::writeFile(int kind, const QString& name, const QImage& image) const
{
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
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

PageUnderTest::PageUnderTest()
    : m_page(std::make_unique<DeviceScreenSet>())
{
    m_page->setPauseFunction([this](int ms) { pauses << ms; });
    m_page->setMessageFunction([this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
        const ShownBox box{ icon, caption, text, buttons };
        boxes << box;
        if (onBox)
            onBox(box);
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    });
}

} // namespace lcdtest
