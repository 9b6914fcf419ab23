#pragma once
// Text measurement independent of the output device. Report fonts are sized in points; to lay
// out text the same way on screen, printer and PDF, the engine measures and draws every font at
// one fixed resolution (kLayoutDpi) and lets the painter's transform scale the result to the
// device. A point is then exactly 100 layout units, so font sizes need no rounding.

#include <QFont>
#include <QString>
#include <QStringList>

constexpr double kLayoutDpi = 7200.0;
constexpr double kLayoutUnitsPerMm = kLayoutDpi / 25.4;

// The font as drawn in layout units: pixel-sized at kLayoutDpi.
QFont layoutFont(const QFont &font);

// Width of a single line of text, in millimetres.
double textWidthMm(const QFont &font, const QString &text);
// Height of one line (ascent + descent), in millimetres.
double lineHeightMm(const QFont &font);
// From the top of a line to its baseline, in millimetres.
double ascentMm(const QFont &font);
// The text broken at word boundaries (or anywhere inside a word longer than the width) into
// lines no wider than widthMm, measured as the engine measures text.
QStringList wrapText(const QFont &font, const QString &text, double widthMm);
