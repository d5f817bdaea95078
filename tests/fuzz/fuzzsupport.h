#pragma once
// Shared pieces of the fuzz targets: the offscreen application, a private working folder and a
// reader that takes bytes off the front of a fuzz input.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

// Starts the Qt application once, on the offscreen platform (a QApplication when widgets are
// needed, else a QCoreApplication), and registers the record meta-types.
void startApplication(bool widgets);

// A temporary folder of this process, removed at exit.
QString workFolder();
// Writes `bytes` to the file at `relative` under the work folder (folders made on the way);
// returns its full path.
QString writeWorkFile(const QString& relative, const uint8_t* data, size_t size);

// The repository's data folder (styles, pictures, shipped XML files).
QString sourceDataFolder();

// Takes values off the front of a fuzz input; past its end every value is 0 and every run of
// bytes empty.
class ByteStream
{
public:
    ByteStream(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

    bool atEnd() const { return m_left == 0; }
    size_t left() const { return m_left; }
    uint8_t byte();
    // Up to `count` bytes (fewer at the end of the input).
    std::vector<uint8_t> bytes(size_t count);
    // What is left of the input.
    std::vector<uint8_t> rest();

private:
    const uint8_t* m_data;
    size_t m_left;
};

} // namespace fuzz
