#include "platform/data/DataSet.h"

#include "platform/core/Errors.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"

Field::Field(DataSet *owner, int index, QString name, DataType type)
    : m_owner(owner),
      m_index(index),
      m_name(std::move(name)),
      m_type(type)
{}

QVariant Field::value() const
{
    return m_owner->currentValue(m_index);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (isDateTime(m_type))
        return toDayNumber(v.toDateTime());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor numérico válido para o campo '%2'.").arg(v.toString(), m_name));
    return d;
}

int Field::asInteger() const
{
    return int(asFloat());
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    if (isDateTime(m_type))
        return FormatSettings::global().formatDateTime(v.toDateTime());
    if (isNumeric(m_type))
        return FormatSettings::global().floatToText(v.toDouble());
    return v.toString();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDateTime();
    if (v.metaType().id() == QMetaType::Double)
        return fromDayNumber(v.toDouble());
    return v.toDateTime();
}

void Field::setValue(const QVariant &value)
{
    m_owner->setCurrentValue(m_index, convertToFieldType(value, m_type));
}

QString Field::formatValue(const QVariant &value, DataType type, const QString &displayFormat)
{
    if (value.isNull())
        return QString();
    const FormatSettings &fs = FormatSettings::global();
    if (isNumeric(type)) {
        if (!displayFormat.isEmpty())
            return fs.formatFloat(displayFormat, value.toDouble());
        return fs.floatToText(value.toDouble());
    }
    if (isDateTime(type)) {
        const QDateTime dt = value.toDateTime();
        if (!displayFormat.isEmpty())
            return fs.formatWithMask(displayFormat, dt);
        return dt.time() == QTime(0, 0) ? fs.formatDate(dt.date()) : fs.formatDateTime(dt);
    }
    if (type == DataType::Blob)
        return QStringLiteral("(BLOB)");
    return value.toString();
}

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::open()
{
    if (active())
        return;
    if (!m_provider || !m_provider->query())
        throw DatabaseError(QStringLiteral("O conjunto de dados '%1' não tem provedor.").arg(objectName()));
    Query *q = m_provider->query();
    q->open();
    try {
        loadFrom(*q);
    } catch (...) {
        q->close();
        throw;
    }
    q->close();
}

void DataSet::loadFrom(const Query &query)
{
    close();
    m_fields.clear();
    m_fieldIndex.clear();
    const QList<FieldDef> &defs = query.fields();
    for (int i = 0; i < defs.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(this, i, defs[i].name, defs[i].type));
        const QString key = defs[i].name.toUpper();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, i);
    }
    m_rows = query.rows();
    m_state = State::Browse;
    moveTo(m_rows.isEmpty() ? -1 : 0);
    emit opened();
}

void DataSet::close()
{
    if (!active())
        return;
    m_state = State::Inactive;
    m_rows.clear();
    m_editBuffer.clear();
    m_current = -1;
    m_eof = m_bof = true;
    emit closed();
}

Field *DataSet::findField(const QString &name) const
{
    // Names are looked up per cell in long loops: a hash, not a scan.
    const auto it = m_fieldIndex.constFind(name.toUpper());
    if (it == m_fieldIndex.cend())
        return nullptr;
    return m_fields[*it].get();
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    // The data set's own error text, kept word for word: forms that set flags by field name
    // report a wrong name with exactly this message.
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

void DataSet::moveTo(int row)
{
    m_current = row;
    m_bof = row <= 0;
    m_eof = row < 0 || row >= m_rows.size();
    emit currentChanged(m_current);
}

void DataSet::checkBrowseMode()
{
    if (!active())
        throw DatabaseError(QStringLiteral("Não é possível executar esta operação com o conjunto de dados fechado."));
    if (m_state == State::Edit)
        post();
}

void DataSet::first()
{
    checkBrowseMode();
    moveTo(m_rows.isEmpty() ? -1 : 0);
}

void DataSet::last()
{
    checkBrowseMode();
    moveTo(int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
}

void DataSet::next()
{
    checkBrowseMode();
    if (m_rows.isEmpty())
        return;
    if (m_current < m_rows.size() - 1) {
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void DataSet::prior()
{
    checkBrowseMode();
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::setRecNo(int row)
{
    checkBrowseMode();
    if (row < 0 || row >= m_rows.size())
        return;
    moveTo(row);
}

void DataSet::edit()
{
    if (!active())
        throw DatabaseError(QStringLiteral("Não é possível executar esta operação com o conjunto de dados fechado."));
    if (m_state == State::Edit)
        return;
    if (m_current < 0 || m_current >= m_rows.size())
        throw DatabaseError(
            QStringLiteral("Não é possível editar: o conjunto de dados '%1' não tem registro atual.").arg(objectName()));
    m_editBuffer = m_rows[m_current];
    m_state = State::Edit;
}

void DataSet::post()
{
    if (m_state != State::Edit)
        return;
    for (const auto &f : m_fields) {
        if (f->required && m_editBuffer[f->index()].isNull())
            throw DatabaseError(QStringLiteral("O campo '%1' precisa ter um valor.").arg(f->fieldName()));
    }
    m_rows[m_current] = m_editBuffer;
    m_editBuffer.clear();
    m_state = State::Browse;
    emit rowChanged(m_current);
}

void DataSet::cancel()
{
    if (m_state != State::Edit)
        return;
    m_editBuffer.clear();
    m_state = State::Browse;
}

QVariant DataSet::currentValue(int field) const
{
    if (m_state == State::Edit)
        return m_editBuffer.value(field);
    if (m_current < 0 || m_current >= m_rows.size())
        return QVariant();
    return m_rows[m_current].value(field);
}

void DataSet::setCurrentValue(int field, const QVariant &value)
{
    if (m_state != State::Edit)
        throw DatabaseError(QStringLiteral("O conjunto de dados '%1' não está em modo de edição ou inclusão.").arg(objectName()));
    m_editBuffer[field] = value;
}

QVariant DataSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= int(m_fields.size()))
        return QVariant();
    if (m_state == State::Edit && row == m_current)
        return m_editBuffer.value(field);
    return m_rows[row][field];
}

void DataSet::setValueAt(int row, int field, const QVariant &value)
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= int(m_fields.size()))
        return;
    m_rows[row][field] = convertToFieldType(value, m_fields[field]->dataType());
    emit rowChanged(row);
}
