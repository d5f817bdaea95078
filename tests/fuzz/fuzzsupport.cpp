/*
 * Gives the fuzz targets a one-time Qt application, a temporary folder for the files they write
 * from the input, and ByteStream, a reader that stops at the input's end. Once an application
 * exists, later calls to startApplication do nothing, so the first call decides whether widgets
 * are available.
 */
#include "fuzzsupport.h"

#include "common/metatypes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace fuzz {

void startApplication(bool widgets)
{
    if (QCoreApplication::instance())
        return;
    // Set before the application is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own messages (a broken style sheet, a missing picture) are expected for broken inputs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Static because the application keeps argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "corvane_fuzz";
    static char* argv[] = { name, nullptr };
    if (widgets)
        new QApplication(argc, argv);
    else
        new QCoreApplication(argc, argv);
    corvane::registerRecordMetaTypes();
}

QString workFolder()
{
    // One folder for the whole process, made on the first call.
    static QTemporaryDir folder;
    return folder.path();
}

QString writeWorkFile(const QString& relative, const uint8_t* data, size_t size)
{
    const QString path = workFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // If the file cannot be opened, the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

QString sourceDataFolder()
{
    return QStringLiteral(CORVANE_SOURCE_DATA_DIR);
}

uint8_t ByteStream::byte()
{
    // Past the end every read gives 0, so a short input reads as if padded with zeros.
    if (m_left == 0)
        return 0;
    --m_left;
    return *m_data++;
}

std::vector<uint8_t> ByteStream::bytes(size_t count)
{
    // Gives fewer than count bytes when fewer are left.
    const size_t n = std::min(count, m_left);
    std::vector<uint8_t> out(m_data, m_data + n);
    m_data += n;
    m_left -= n;
    return out;
}

std::vector<uint8_t> ByteStream::rest()
{
    return bytes(m_left);
}

} // namespace fuzz
