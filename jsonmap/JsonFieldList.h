#pragma once
// An unsorted list of strings, each with an associated mapping entry, looked up without regard
// to letter case. Duplicates are kept; a look-up finds the first match. The list does not own
// its entries: whoever fills it releases them.

#include "jsonmap/UDeDadosParaJSON.h"

#include <QList>
#include <QString>

class JsonFieldList {
public:
    // Appends an item at the end and returns its index.
    int addObject(const QString &string, TDeDadosParaJSON *object);

    int count() const { return int(m_items.size()); }
    // Index out of range raises a ModuleError.
    QString strings(int index) const;
    TDeDadosParaJSON *objects(int index) const;
    // Index of the first item whose string equals name ignoring letter case; -1 when none does.
    int indexOf(const QString &name) const;
    // The entry of the first matching item, or nullptr.
    TDeDadosParaJSON *find(const QString &name) const;

private:
    struct Item {
        QString string;
        TDeDadosParaJSON *object;
    };
    void checkIndex(int index) const;

    QList<Item> m_items;
};
