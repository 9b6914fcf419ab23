#pragma once
// Fitting a caption into a cell that is too narrow for it: the caption prints smaller, down to a
// smallest size, and where even that is too wide, on two lines. Nothing is ever cut inside a
// glyph: a text that fits in no way keeps what fits on two lines at the smallest size and ends
// with an ellipsis.

#include <QFont>
#include <QStringList>

struct FittedCaption {
    QFont font;  // the caption's font at the size chosen
    QStringList lines;  // one or two lines, each at most the available width
    double lineHeightMm = 0;
};

class CaptionFit {
public:
    static constexpr double kSmallestPoints = 5.0;
    static constexpr double kStepPoints = 0.5;

    // The caption laid out within widthMm × heightMm, starting from `font`'s size.
    static FittedCaption fit(const QFont &font, const QString &text, double widthMm, double heightMm);
};
