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

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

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
        QTest::newRow("header with a wrong length")
            << pictureHeader(1, 0x0100, quint32(bmp.size() + 1)) + bmp;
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
