#pragma once
// Decoding of the company logo as the database stores it: a Windows BMP image, possibly
// preceded by the 8-byte header of a stored picture.

#include <QByteArray>
#include <QImage>

// The image held by bytes, or a null QImage when they are not a readable BMP image (another
// picture format included). Never throws.
QImage decodeLogoPicture(const QByteArray &bytes) noexcept;
