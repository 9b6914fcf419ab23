#pragma once
// The page number typed in the preview window's page box. The box holds a number; the page is
// the whole number its shortest decimal text spells. Pasted text is not filtered, so the box can
// hold a fraction or a number too large for a page: those are refused, not rounded.

#include "platform/core/FormatSettings.h"

class PreviewPageNumber {
public:
    // Throws ModuleError naming the text when it is not a whole number in the integer range.
    // No bound is applied otherwise: 0 and negative numbers come back as they are.
    static int fromValue(double value, const FormatSettings &settings = FormatSettings::global());
    // The page shown for a typed page: past the last page the last, below 1 the first. With no
    // pages yet the page as typed.
    static int within(int page, int pageCount);
};
