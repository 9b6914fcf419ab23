#pragma once
// How many pages a PDF file says it has: the /Count of the page tree its catalog names. Enough
// for the files the module writes (cairo's and Qt's PDF writers keep the catalog and the page
// tree as plain objects); nothing is returned for a file where they cannot be found, so a caller
// treats it as one it cannot vouch for.

#include <QByteArray>
#include <optional>

namespace PdfPageCount {

std::optional<int> of(const QByteArray &pdf);

}  // namespace PdfPageCount
