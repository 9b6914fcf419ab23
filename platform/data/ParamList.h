#pragma once
// An ordered list of NAME=VALUE connection parameters. Names are compared without regard to
// letter case; a name occurs at most once.

#include <QList>
#include <QPair>
#include <QString>

class ParamList {
public:
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QString value(const QString &name) const;
    // Returns true when the list changed.
    bool setValue(const QString &name, const QString &value);
    bool remove(const QString &name);
    void clear() { m_items.clear(); }
    QStringList names() const;
    int count() const { return int(m_items.size()); }
    bool operator==(const ParamList &other) const { return m_items == other.m_items; }

private:
    int indexOf(const QString &name) const;
    QList<QPair<QString, QString>> m_items;
};
