#include "forms/PreviewFind.h"

#include "platform/core/FormatSettings.h"

void PreviewFind::setDocument(std::shared_ptr<const ReportDocument> document)
{
    if (document == m_document)
        return;
    m_document = std::move(document);
    clear();
}

void PreviewFind::clear()
{
    m_text.clear();
    m_searched = false;
    m_matches.clear();
    m_current = -1;
}

std::optional<ReportFindMatch> PreviewFind::find(const QString &text, bool forward, int currentPage)
{
    if (text.trimmed().isEmpty() || !m_document) {
        clear();
        return std::nullopt;
    }
    if (!m_searched || text != m_text) {
        m_text = text;
        m_searched = true;
        m_matches = ReportFind::findAll(*m_document, text);
        m_current = -1;
    }
    // The user paged away from the match shown: the search goes on from the page on show.
    if (m_current >= 0 && m_matches.at(m_current).page != currentPage)
        m_current = -1;
    m_current = ReportFind::step(m_matches, m_current, forward, currentPage);
    if (m_current < 0)
        return std::nullopt;
    return m_matches.at(m_current);
}

QList<QRectF> PreviewFind::boxesOn(int page) const
{
    QList<QRectF> out;
    if (!m_document)
        return out;
    for (const ReportFindMatch &match : m_matches) {
        if (match.page == page)
            out << ReportFind::drawnRect(*m_document, match);
    }
    return out;
}

int PreviewFind::currentOn(int page) const
{
    if (m_current < 0 || m_matches.at(m_current).page != page)
        return -1;
    int index = 0;
    for (int i = 0; i < m_current; ++i)
        index += m_matches.at(i).page == page ? 1 : 0;
    return index;
}

QString PreviewFind::note() const
{
    if (!m_searched)
        return QString();
    if (m_matches.isEmpty())
        return QStringLiteral("Texto não encontrado");
    const FormatSettings &format = FormatSettings::global();
    return QStringLiteral("Ocorrência %1 de %2")
        .arg(format.formatFloat(QStringLiteral("#,0"), m_current + 1), format.formatFloat(QStringLiteral("#,0"), matchCount()));
}
