// The company logo as the database hands it over. The first input byte chooses whether the rest
// comes after a valid stored-picture header (odd) or stands alone (even).
#include "FuzzCheck.h"
#include "session/LogoPicture.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A few header bytes can declare a picture of tens of megapixels, which the target decodes
    // twice and converts to 32 bits: seconds per input, and libFuzzer reports a timeout. The
    // module keeps Qt's own limit; here pictures past 16 MB are refused like those past it.
    QImageReader::setAllocationLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool withHeader = data[0] & 1;
    const QByteArray image(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QImage plain = decodeLogoPicture(image);
    // Only a BMP is read, whatever else the bytes hold; a header may stand in front of it.
    if (!image.startsWith("BM") && !image.startsWith(QByteArray("\x01\x00\x00\x01", 4)))
        FUZZ_CHECK(plain.isNull());
    if (!withHeader)
        return 0;

    QByteArray stored(8, '\0');
    auto *h = reinterpret_cast<uchar *>(stored.data());
    qToLittleEndian<quint16>(1, h);
    qToLittleEndian<quint16>(0x0100, h + 2);
    qToLittleEndian<quint32>(quint32(image.size()), h + 4);
    stored += image;
    const QImage decoded = decodeLogoPicture(stored);
    // The header is skipped once: behind it the same bytes give the same picture. Compared as
    // colours: a colour index beyond the palette paints black, but QImage's == would read past
    // the palette for it.
    if (image.startsWith("BM"))
        FUZZ_CHECK(decoded.convertToFormat(QImage::Format_ARGB32) == plain.convertToFormat(QImage::Format_ARGB32));
    else
        FUZZ_CHECK(decoded.isNull());
    return 0;
}
