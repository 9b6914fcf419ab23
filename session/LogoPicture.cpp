#include "session/LogoPicture.h"

#include "platform/core/Logging.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

constexpr qsizetype kHeaderSize = 8;

// The stored-picture header: 16-bit count 1, 16-bit type 0x0100 and the 32-bit length of what
// follows, all little-endian. Anything else means the bytes start with the image itself.
bool hasPictureHeader(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    return qFromLittleEndian<quint16>(p) == 1 && qFromLittleEndian<quint16>(p + 2) == 0x0100
        && qFromLittleEndian<quint32>(p + 4) == quint64(bytes.size() - kHeaderSize);
}

// Where the pixels of a BMP are and how much they take, read from its headers the way Qt's
// reader reads them.
struct PixelData {
    quint64 width = 0;
    quint64 height = 0;
    quint64 bitsPerPixel = 0;
    quint32 compression = 0;
    quint64 compressedSize = 0;
    quint64 start = 0;  // where the reader starts on the pixels
};

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// A run-length stream is complete when it reaches its end-of-bitmap mark, or the end of its last
// row, without running out of data inside an instruction (where the reader would take a colour or
// a jump from whatever the memory held). The walk moves as the reader does: runs stop at the end
// of the bottom row's memory, jumps stop at the last column and row.
bool runLengthComplete(const QByteArray &image, const PixelData &d)
{
    const quint64 w = d.width;
    const quint64 h = d.height;
    if (w == 0 || h == 0)
        return true;  // no image for the reader to fill
    const auto *s = reinterpret_cast<const uchar *>(image.constData());
    const quint64 size = quint64(image.size());
    const bool nibbles = d.compression == kRle4;
    const quint64 bytesPerLine = (w + 3) / 4 * 4;  // of the 8-bit image the reader fills
    quint64 pos = d.start;
    quint64 x = 0;
    quint64 y = 0;
    quint64 at = (h - 1) * bytesPerLine;  // the reader's write position; rows go bottom up
    const quint64 end = at + w;
    while (y < h) {
        if (size - pos < 2)
            return false;
        const quint64 count = s[pos];
        const quint64 code = s[pos + 1];  // the colour of a run, or what an escape means
        pos += 2;
        if (count > 0) {
            const quint64 n = std::min(count, end - at);
            at += n;
            x += n;
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            if (++y < h)
                at = (h - y - 1) * bytesPerLine;
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // jump right and up
            if (size - pos < 2)
                return false;
            x = std::min(x + s[pos], w - 1);
            y = std::min(y + s[pos + 1], h - 1);
            pos += 2;
            at = (h - y - 1) * bytesPerLine + x;
            break;
        default: {  // that many pixels, one byte each (or two in a byte), padded to 16 bits
            const quint64 n = std::min(code, end - at);
            const quint64 bytes = nibbles ? (n + 1) / 2 : n;
            const quint64 padded = bytes + (bytes & 1);
            if (size - pos < padded)
                return false;
            pos += padded;
            at += n;
            x += n;
        }
        }
    }
    return true;
}

// Qt's reader leaves whatever pixels a file lacks as the memory was, so a strict reading first
// checks that the pixel data the headers describe is all there. Qt reads a 12-byte info header
// as the old core header and 40, 64, 108 and 124 bytes as the Windows header; it would read any
// other size as a core header, which it is not, so such files are refused.
bool pixelDataComplete(const QByteArray &image, PixelData *pixels)
{
    const qsizetype size = image.size();
    if (size < 18)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(image.constData());
    const quint64 pixelOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    PixelData &d = *pixels;
    quint64 colors = 0;
    quint64 colorSize = 4;
    quint64 colorTable = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, 3-byte colours, never compressed
        if (size < 26)
            return false;
        d.width = quint64(qAbs(qint64(qFromLittleEndian<qint16>(p + 18))));
        d.height = quint64(qAbs(qint64(qFromLittleEndian<qint16>(p + 20))));
        d.bitsPerPixel = qFromLittleEndian<quint16>(p + 24);
        colorSize = 3;
        colorTable = 26;
        if (d.bitsPerPixel <= 8)
            colors = quint64(1) << d.bitsPerPixel;
    } else if (infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
        if (size < 54)
            return false;
        d.width = quint64(qAbs(qint64(qFromLittleEndian<qint32>(p + 18))));
        d.height = quint64(qAbs(qint64(qFromLittleEndian<qint32>(p + 22))));
        d.bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
        d.compression = qFromLittleEndian<quint32>(p + 30);
        d.compressedSize = qFromLittleEndian<quint32>(p + 34);
        const quint32 colorsUsed = qFromLittleEndian<quint32>(p + 46);
        if (d.bitsPerPixel <= 8)
            colors = colorsUsed ? colorsUsed : quint64(1) << d.bitsPerPixel;
        colorTable = 14 + infoSize;
    } else {
        return false;
    }
    // An offset inside the headers or the colour table is ignored: the reader goes on from
    // where the colour table ends.
    d.start = qMax(pixelOffset, colorTable + colors * colorSize);
    if (d.start > quint64(size))
        return false;
    const quint64 available = quint64(size) - d.start;
    // Plain rows (no compression, or bit fields): each padded to 32 bits.
    if (d.compression == kRgb || d.compression == kBitFields || d.compression == kAlphaBitFields) {
        const quint64 stride = (d.width * d.bitsPerPixel + 31) / 32 * 4;  // fits: 2^31 * 2^16
        return stride == 0 || d.height <= available / stride;
    }
    if (d.compressedSize > available)
        return false;
    return (d.compression != kRle8 && d.compression != kRle4) || runLengthComplete(image, d);
}

}  // namespace

QImage decodeLogoPicture(const QByteArray &bytes) noexcept
{
    try {
        QByteArray image = hasPictureHeader(bytes) ? bytes.mid(kHeaderSize) : bytes;
        PixelData pixels;
        if (!image.startsWith("BM") || !pixelDataComplete(image, &pixels))
            return {};
        QImage decoded;
        // A run-length stream may leave pixels out (a jump, a line or the bitmap ended early);
        // the reader keeps the image it is given when it has the right size, so those pixels
        // are colour 0 instead of what the memory held.
        if (pixels.compression == kRle8 || pixels.compression == kRle4) {
            if (pixels.width > quint64(INT_MAX) || pixels.height > quint64(INT_MAX)
                || !QImageIOHandler::allocateImage(QSize(int(pixels.width), int(pixels.height)), QImage::Format_Indexed8,
                                                   &decoded))
                return {};
            decoded.fill(0);
        }
        QBuffer buffer(&image);
        buffer.open(QIODevice::ReadOnly);
        // Only the BMP reader may look at the bytes: a PNG or JPEG logo is refused, not decoded.
        QImageReader reader(&buffer, "bmp");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        if (!reader.read(&decoded))
            return {};
        return decoded;
    } catch (const std::exception &e) {
        // No logo rather than a failure; the reason (memory, most likely) goes to the log.
        qCWarning(R101Log::session, "o logotipo da empresa não pôde ser decodificado: %s", e.what());
        return {};
    } catch (...) {
        qCWarning(R101Log::session, "o logotipo da empresa não pôde ser decodificado (falha de tipo desconhecido).");
        return {};
    }
}
