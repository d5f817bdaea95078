#pragma once
// Writes small GIF animations for tests and benchmarks: four colours, one frame per entry, each
// frame's pixels given as colour indexes. The picture data uses the plainest LZW stream (a clear
// code before every second pixel), which every decoder reads.

#include <QByteArray>
#include <QVector>

#include <cstdint>

namespace tinygif {

struct Options
{
    int width = 4;
    int height = 4;
    // Declared logical screen size; 0 means the frames' size.
    int screenWidth = 0;
    int screenHeight = 0;
    // Where every frame lies on the screen.
    int left = 0;
    int top = 0;
    bool loops = true;
    int delayCs = 2; // frame delay in hundredths of a second
};

// Colours of the indexes 0..3: black, red, green, blue.
inline QVector<uint32_t> palette()
{
    return {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
}

namespace detail {

inline void put16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

class BitWriter
{
public:
    void write(int code, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            if (code & (1 << i))
                m_current |= uint8_t(1u << m_used);
            if (++m_used == 8) {
                m_bytes.append(char(m_current));
                m_current = 0;
                m_used = 0;
            }
        }
    }
    QByteArray finish()
    {
        if (m_used)
            m_bytes.append(char(m_current));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};

} // namespace detail

// frames: one list of width * height colour indexes (0..3) per frame.
inline QByteArray write(const QVector<QVector<uint8_t>>& frames, const Options& o = Options())
{
    QByteArray out("GIF89a");
    detail::put16(out, o.screenWidth ? o.screenWidth : o.width);
    detail::put16(out, o.screenHeight ? o.screenHeight : o.height);
    out.append(char(0xF1)); // global colour table of 4 entries
    out.append(char(0));
    out.append(char(0));
    for (uint32_t c : palette()) {
        out.append(char((c >> 16) & 0xFF));
        out.append(char((c >> 8) & 0xFF));
        out.append(char(c & 0xFF));
    }
    if (o.loops) {
        out.append("\x21\xFF\x0B", 3);
        out.append("NETSCAPE2.0");
        out.append("\x03\x01\x00\x00\x00", 5);
    }
    for (const auto& pixels : frames) {
        out.append("\x21\xF9\x04\x04", 4); // graphic control: dispose to nothing
        detail::put16(out, o.delayCs);
        out.append("\x00\x00", 2);
        out.append(char(0x2C));
        detail::put16(out, o.left);
        detail::put16(out, o.top);
        detail::put16(out, o.width);
        detail::put16(out, o.height);
        out.append(char(0));
        out.append(char(2)); // minimum code size
        detail::BitWriter bits;
        for (int i = 0; i < pixels.size(); ++i) {
            if (i % 2 == 0)
                bits.write(4, 3); // clear
            bits.write(pixels.at(i) & 3, 3);
        }
        bits.write(5, 3); // end
        const QByteArray data = bits.finish();
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// `count` frames of the given size, frame i filled with colour index 1 + i % 3.
inline QByteArray uniformFrames(int count, const Options& o = Options())
{
    QVector<QVector<uint8_t>> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(QVector<uint8_t>(o.width * o.height, uint8_t(1 + i % 3)));
    return write(frames, o);
}

} // namespace tinygif
