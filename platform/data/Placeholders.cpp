#include "platform/data/Placeholders.h"

QStringList placeholderNames(const QString &s)
{
    QStringList names;
    const int n = int(s.size());
    int i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar quote = c;
            ++i;
            while (i < n) {
                if (s.at(i) == quote) {
                    if (i + 1 < n && s.at(i + 1) == quote) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && (s.at(i + 1).isLetter() || s.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || !isNameChar(s.at(i - 1)))) {
            int j = i + 1;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const QString &existing : std::as_const(names))
                seen = seen || existing.compare(name, Qt::CaseInsensitive) == 0;
            if (!seen)
                names << name;
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}
