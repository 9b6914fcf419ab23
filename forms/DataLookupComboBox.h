#pragma once
// A drop-down list over an in-memory data set: shows one field of each row (the list field) and
// stands for another (the key field). Choosing a row, or setting the key value, moves the data
// set to that row, so the rest of the form reads the chosen row's fields.

#include <QComboBox>
#include <QVariant>
#include <functional>

class DataSet;

class DataLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DataLookupComboBox(QWidget *parent = nullptr);

    void setListSource(DataSet *dataSet, const QString &keyField, const QString &listField);
    // Re-reads the rows of the list source.
    void reload();

    // The chosen row's key; null when no row is chosen.
    QVariant keyValue() const;
    // Chooses the row with that key (and moves the data set there); no row matches: nothing is
    // chosen.
    void setKeyValue(const QVariant &key);

    // When set, what each row shows instead of its list text: given the row's number in the data
    // set, its list text and whether another row has the same text (rows that cannot be told
    // apart in the list).
    std::function<QString(int row, const QString &text, bool repeated)> rowText;

private:
    void rowChosen(int index);

    DataSet *m_dataSet = nullptr;
    QString m_keyField;
    QString m_listField;
    QList<QVariant> m_keys;
};
