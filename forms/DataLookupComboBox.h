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

    // Rows whose list texts repeat cannot be told apart in the list: when set, each of them
    // shows what this returns for its text and key instead.
    std::function<QString(const QString &text, const QVariant &key)> repeatedText;

private:
    void rowChosen(int index);

    DataSet *m_dataSet = nullptr;
    QString m_keyField;
    QString m_listField;
    QList<QVariant> m_keys;
};
