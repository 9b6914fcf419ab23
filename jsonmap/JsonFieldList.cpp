#include "jsonmap/JsonFieldList.h"

#include "platform/core/Errors.h"

int JsonFieldList::addObject(const QString &string, TDeDadosParaJSON *object)
{
    m_items.append(Item{string, object});
    return count() - 1;
}

void JsonFieldList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ModuleError(QStringLiteral("O índice %1 está fora da lista: a lista tem %2 itens.").arg(index).arg(count()));
}

QString JsonFieldList::strings(int index) const
{
    checkIndex(index);
    return m_items.at(index).string;
}

TDeDadosParaJSON *JsonFieldList::objects(int index) const
{
    checkIndex(index);
    return m_items.at(index).object;
}

int JsonFieldList::indexOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).string.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TDeDadosParaJSON *JsonFieldList::find(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_items.at(i).object;
}
