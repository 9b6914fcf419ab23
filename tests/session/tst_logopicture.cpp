#include "session/LogoPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

namespace {

QImage sampleImage()
{
    QImage img(13, 7, QImage::Format_RGB32);  // odd width: rows carry padding in the file
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 5, 3, Qt::red);
    p.fillRect(6, 4, 7, 3, Qt::blue);
    return img;
}

QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

QByteArray pictureHeader(quint16 count, quint16 type, quint32 length)
{
    QByteArray h(8, '\0');
    auto *p = reinterpret_cast<uchar *>(h.data());
    qToLittleEndian(count, p);
    qToLittleEndian(type, p + 2);
    qToLittleEndian(length, p + 4);
    return h;
}

QByteArray withHeader(const QByteArray &image)
{
    return pictureHeader(1, 0x0100, quint32(image.size())) + image;
}

// A BMP of 8-bit colour indexes, run-length encoded: the file header, the info header, a grey
// palette of four colours and the stream as given.
QByteArray rle8Bmp(int width, int height, const QByteArray &stream)
{
    QByteArray info(40, '\0');
    auto *p = reinterpret_cast<uchar *>(info.data());
    qToLittleEndian<quint32>(40, p);
    qToLittleEndian<qint32>(width, p + 4);
    qToLittleEndian<qint32>(height, p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(8, p + 14);
    qToLittleEndian<quint32>(1, p + 16);  // RLE8
    qToLittleEndian<quint32>(quint32(stream.size()), p + 20);
    qToLittleEndian<quint32>(4, p + 32);  // colours used
    const QByteArray palette = QByteArray::fromHex("000000005555550099999900ffffff00");
    QByteArray file(14, '\0');
    auto *f = reinterpret_cast<uchar *>(file.data());
    f[0] = 'B';
    f[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + 40 + palette.size() + stream.size()), f + 2);
    qToLittleEndian<quint32>(quint32(14 + 40 + palette.size()), f + 10);
    return file + info + palette + stream;
}

QImage greyIndexed(int width, int height, const QList<int> &indexes)
{
    QImage img(width, height, QImage::Format_Indexed8);
    img.setColorTable({qRgb(0, 0, 0), qRgb(0x55, 0x55, 0x55), qRgb(0x99, 0x99, 0x99), qRgb(0xff, 0xff, 0xff)});
    for (int i = 0; i < width * height; ++i)
        img.setPixel(i % width, i / width, uint(indexes.value(i)));
    return img;
}

void setPixelOffset(QByteArray &bmp, quint32 offset)
{
    qToLittleEndian<quint32>(offset, reinterpret_cast<uchar *>(bmp.data()) + 10);
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestLogoPicture : public QObject {
    Q_OBJECT
private slots:
    void readableBmp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        const QImage sample = sampleImage();
        const QByteArray bmp = encoded(sample, "BMP");
        QTest::newRow("plain BMP") << bmp << sample;
        QTest::newRow("BMP after the picture header") << withHeader(bmp) << sample;
        QTest::newRow("bytes after the image") << bmp + QByteArray(5, 'x') << sample;

        const QImage indexed = sample.convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("palette of 8 bits") << encoded(indexed, "BMP") << indexed;

        // Rows stored top row first, marked by a negative height: the same rows read upside down.
        QByteArray topDown = bmp;
        qToLittleEndian<qint32>(-sample.height(), reinterpret_cast<uchar *>(topDown.data()) + 22);
        QTest::newRow("top-down rows") << topDown << sample.mirrored(false, true);

        // An offset pointing into the headers: the reader takes the pixels from where the
        // headers end.
        QByteArray offsetInHeaders = bmp;
        setPixelOffset(offsetInHeaders, 0);
        QTest::newRow("pixel offset inside the headers") << offsetInHeaders << sample;

        // Run-length streams may leave pixels out; those are colour 0, whatever the memory held.
        QTest::newRow("run-length rows complete")
            << rle8Bmp(3, 2, QByteArray::fromHex("0201 0103 0000 0302 0001")) << greyIndexed(3, 2, {2, 2, 2, 1, 1, 3});
        QImage endedEarly = greyIndexed(64, 64, {});  // rows are stored bottom row first
        endedEarly.setPixel(0, 63, 3);
        endedEarly.setPixel(1, 63, 3);
        QTest::newRow("run-length bitmap ended early") << rle8Bmp(64, 64, QByteArray::fromHex("0203 0001")) << endedEarly;
        QImage jumped = greyIndexed(64, 64, {});
        jumped.setPixel(5, 61, 2);
        QTest::newRow("run-length jump over pixels") << rle8Bmp(64, 64, QByteArray::fromHex("0002 0502 0102 0001")) << jumped;
    }
    void readableBmp()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const QImage img = decodeLogoPicture(bytes);
        QVERIFY(!img.isNull());
        QVERIFY(samePixels(img, expected));
    }

    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray bmp = encoded(sampleImage(), "BMP");
        const QByteArray png = encoded(sampleImage(), "PNG");
        const QByteArray jpeg = encoded(sampleImage(), "JPEG");
        QVERIFY(png.startsWith("\x89PNG"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("PNG") << png;
        QTest::newRow("PNG after the picture header") << withHeader(png);
        if (!jpeg.isEmpty())
            QTest::newRow("JPEG") << jpeg;
        QTest::newRow("header with a wrong length") << pictureHeader(1, 0x0100, quint32(bmp.size() + 1)) + bmp;
        QTest::newRow("header with a wrong count") << pictureHeader(2, 0x0100, quint32(bmp.size())) + bmp;
        QTest::newRow("header with a wrong type") << pictureHeader(1, 0x0001, quint32(bmp.size())) + bmp;
        QTest::newRow("header alone") << pictureHeader(1, 0x0100, 0);
        QTest::newRow("BM alone") << QByteArray("BM");
        QTest::newRow("file header only") << bmp.left(14);
        QTest::newRow("cut in the info header") << bmp.left(30);
        QTest::newRow("cut in the pixels") << bmp.left(bmp.size() - 40);
        QTest::newRow("last byte missing") << bmp.left(bmp.size() - 1);
        QTest::newRow("palette image cut in the pixels")
            << encoded(sampleImage().convertToFormat(QImage::Format_Indexed8), "BMP").chopped(3);
        QTest::newRow("cut after the header is skipped") << withHeader(bmp.left(bmp.size() - 40));

        // Info header sizes other than 12, 40, 64, 108 and 124 would be read as the old core
        // header, with pixels the file does not hold.
        QByteArray oddInfoSize = bmp;
        qToLittleEndian<quint32>(20, reinterpret_cast<uchar *>(oddInfoSize.data()) + 14);
        QTest::newRow("info header of an unknown size") << oddInfoSize;
        QTest::newRow("unknown info header size, cut")
            << QByteArray::fromHex("424d1e4d1e000000420024001a0000004d0c00010700010018001a80df");
        QByteArray offsetInHeaders = bmp.left(bmp.size() - 20);
        setPixelOffset(offsetInHeaders, 0);
        QTest::newRow("pixel offset inside the headers, pixels cut") << offsetInHeaders;

        // Run-length streams that stop inside an instruction, or before their end.
        QTest::newRow("run-length stream cut inside a run") << rle8Bmp(4, 2, QByteArray::fromHex("0401 05"));
        QTest::newRow("run-length stream cut inside a jump") << rle8Bmp(4, 2, QByteArray::fromHex("0002 05"));
        QTest::newRow("run-length stream cut inside literal pixels") << rle8Bmp(4, 2, QByteArray::fromHex("0004 0102"));
        QTest::newRow("run-length stream without its end") << rle8Bmp(4, 2, QByteArray::fromHex("0401 0000 0402"));

        QRandomGenerator rng(1899);
        for (int i = 0; i < 20; ++i) {
            QByteArray noise(int(rng.bounded(1, 400)), Qt::Uninitialized);
            for (char &c : noise)
                c = char(rng.bounded(256));
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(i))) << noise;
            // Noise that passes the signature check reaches the BMP reader itself.
            QTest::newRow(qPrintable(QStringLiteral("BM and random %1").arg(i))) << QByteArray("BM") + noise;
        }
    }
    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(decodeLogoPicture(bytes).isNull());
    }

    // One header is skipped, not a chain of them.
    void headerSkippedOnlyOnce()
    {
        const QByteArray bmp = encoded(sampleImage(), "BMP");
        QVERIFY(decodeLogoPicture(withHeader(withHeader(bmp))).isNull());
    }
};

QTEST_GUILESS_MAIN(TestLogoPicture)
#include "tst_logopicture.moc"
