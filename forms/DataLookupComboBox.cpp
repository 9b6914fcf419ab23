#include "forms/DataLookupComboBox.h"

#include "platform/data/DataSet.h"
#include "platform/ui/AppServices.h"

#include <QHash>

DataLookupComboBox::DataLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) { AppServices::guarded([&] { rowChosen(index); }); });
}

void DataLookupComboBox::setListSource(DataSet *dataSet, const QString &keyField, const QString &listField)
{
    m_dataSet = dataSet;
    m_keyField = keyField;
    m_listField = listField;
    connect(dataSet, &DataSet::opened, this, &DataLookupComboBox::reload);
    connect(dataSet, &DataSet::closed, this, &DataLookupComboBox::reload);
    reload();
}

void DataLookupComboBox::reload()
{
    const QSignalBlocker block(this);
    clear();
    m_keys.clear();
    if (!m_dataSet || !m_dataSet->active())
        return;
    const Field &key = m_dataSet->fieldByName(m_keyField);
    const Field &list = m_dataSet->fieldByName(m_listField);
    QStringList texts;
    QHash<QString, int> uses;
    for (int row = 0; row < m_dataSet->recordCount(); ++row) {
        m_keys << m_dataSet->valueAt(row, key.index());
        texts << m_dataSet->valueAt(row, list.index()).toString();
        ++uses[texts.last()];
    }
    for (int row = 0; row < texts.size(); ++row)
        addItem(rowText ? rowText(row, texts[row], uses.value(texts[row]) > 1) : texts[row]);
    setCurrentIndex(-1);
}

QVariant DataLookupComboBox::keyValue() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_keys.size() ? m_keys[index] : QVariant();
}

void DataLookupComboBox::setKeyValue(const QVariant &key)
{
    int found = -1;
    for (int i = 0; i < m_keys.size() && found < 0; ++i) {
        if (!key.isNull() && m_keys[i].toDouble() == key.toDouble())
            found = i;
    }
    {
        const QSignalBlocker block(this);
        setCurrentIndex(found);
    }
    if (found >= 0 && m_dataSet)
        m_dataSet->setRecNo(found);
}

void DataLookupComboBox::rowChosen(int index)
{
    if (m_dataSet && index >= 0 && index < m_keys.size())
        m_dataSet->setRecNo(index);
}
