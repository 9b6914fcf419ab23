#include "session/LogoPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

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

// Qt's reader fills whatever rows a cut file lacks, so a strict reading first checks that the
// pixel data the headers describe is all there. Headers Qt cannot read are left to it to refuse.
bool pixelDataComplete(const QByteArray &image)
{
    const qsizetype size = image.size();
    if (size < 18)
        return true;
    const auto *p = reinterpret_cast<const uchar *>(image.constData());
    const quint64 pixelOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    quint64 width = 0;
    quint64 height = 0;
    quint64 bitsPerPixel = 0;
    quint32 compression = 0;
    quint64 compressedSize = 0;
    if (infoSize == 12 && size >= 26) {  // the old core header: 16-bit sizes, never compressed
        width = qFromLittleEndian<quint16>(p + 18);
        height = qFromLittleEndian<quint16>(p + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(p + 24);
    } else if (infoSize >= 40 && size >= 54) {
        width = quint64(qAbs(qint64(qFromLittleEndian<qint32>(p + 18))));
        height = quint64(qAbs(qint64(qFromLittleEndian<qint32>(p + 22))));
        bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
        compressedSize = qFromLittleEndian<quint32>(p + 34);
    } else {
        return true;
    }
    if (pixelOffset > quint64(size))
        return false;
    const quint64 available = quint64(size) - pixelOffset;
    // Plain rows (no compression, or bit fields): each padded to 32 bits.
    constexpr quint32 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        const quint64 stride = (width * bitsPerPixel + 31) / 32 * 4;  // fits: 2^31 * 2^16
        return stride == 0 || height <= available / stride;
    }
    return compressedSize <= available;
}

} // namespace

QImage decodeLogoPicture(const QByteArray &bytes) noexcept
{
    try {
        QByteArray image = hasPictureHeader(bytes) ? bytes.mid(kHeaderSize) : bytes;
        if (!image.startsWith("BM") || !pixelDataComplete(image))
            return {};
        QBuffer buffer(&image);
        buffer.open(QIODevice::ReadOnly);
        // Only the BMP reader may look at the bytes: a PNG or JPEG logo is refused, not decoded.
        QImageReader reader(&buffer, "bmp");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        return reader.read();
    } catch (...) {
        return {};
    }
}
