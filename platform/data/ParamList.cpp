#include "platform/data/ParamList.h"

int ParamList::indexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ParamList::value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_items[i].second;
}

bool ParamList::setValue(const QString &name, const QString &value)
{
    const int i = indexOf(name);
    if (i < 0) {
        m_items.append({name, value});
        return true;
    }
    if (m_items[i].second == value)
        return false;
    m_items[i].second = value;
    return true;
}

bool ParamList::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_items.removeAt(i);
    return true;
}

QStringList ParamList::names() const
{
    QStringList out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}
