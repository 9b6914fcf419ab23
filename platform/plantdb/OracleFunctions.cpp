#include "platform/plantdb/OracleFunctions.h"

#include "platform/core/ZoneFreeDate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

EmbeddedSession *session(sqlite3_context *ctx)
{
    return static_cast<EmbeddedSession *>(sqlite3_user_data(ctx));
}

// Oracle has no empty text: '' is NULL.
bool isNullish(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

QString textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A numeric argument as a whole number, cut toward zero as Oracle does. Values far beyond any
// text length are held at a bound that keeps their meaning, so the conversion stays defined.
qint64 wholeNumber(sqlite3_value *v)
{
    constexpr double bound = 1e15;
    const double value = sqlite3_value_double(v);
    if (std::isnan(value))
        return 0;
    return static_cast<qint64>(std::clamp(value, -bound, bound));
}

void resultNumber(sqlite3_context *ctx, double value)
{
    if (std::floor(value) == value && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isNullish(argv[0]) ? argv[1] : argv[0]);
}

bool sameValue(sqlite3_value *a, sqlite3_value *b)
{
    // DECODE treats two NULLs as equal.
    if (isNullish(a) || isNullish(b))
        return isNullish(a) && isNullish(b);
    const int ta = sqlite3_value_numeric_type(a);
    const int tb = sqlite3_value_numeric_type(b);
    if ((ta == SQLITE_INTEGER || ta == SQLITE_FLOAT) && (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT))
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    return textOf(a) == textOf(b);
}

void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "DECODE precisa de pelo menos três argumentos", -1);
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (sameValue(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

void lpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNullish(argv[0]) || sqlite3_value_type(argv[1]) == SQLITE_NULL || (argc == 3 && isNullish(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    const qint64 length = wholeNumber(argv[1]);
    if (length <= 0 || length > 4000) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pad = argc == 3 ? textOf(argv[2]) : QStringLiteral(" ");
    if (pad.isEmpty()) {  // an empty RAW, NULL to Oracle: it could never fill the padding
        sqlite3_result_null(ctx);
        return;
    }
    if (text.size() >= length) {
        resultText(ctx, text.left(length));  // Oracle cuts to the length
        return;
    }
    QString padding;
    while (padding.size() < length - text.size())
        padding += pad;
    resultText(ctx, padding.left(length - text.size()) + text);
}

void trim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = textOf(argv[0]);
    int start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    int end = int(text.size());
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    resultText(ctx, text.mid(start, end - start));
}

void substr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNullish(argv[0]) || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    qint64 pos = wholeNumber(argv[1]);
    const qint64 size = text.size();
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = size + pos + 1;
    if (pos < 1 || pos > size) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = size - pos + 1;
    if (argc == 3) {
        const qint64 wanted = wholeNumber(argv[2]);
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        length = std::min(length, wanted);
    }
    resultText(ctx, text.mid(pos - 1, length));
}

void upper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toUpper());
}

void lower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toLower());
}

// The server's clock as Oracle's SYSDATE gives it: the local date and time of day, whole seconds.
void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, canonicalDateTime(QDateTime::currentDateTime()));
}

// CAST(x AS DATE) [+ days]: a date-time text read and written in the engine's canonical form. A
// DATE has no time zone, so the arithmetic is done on its fields (ZoneFree): whole days as days,
// the fraction as seconds, and a change of daylight saving in the process's zone moves nothing.
void oraDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNullish(argv[0]) || (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    QDateTime value = ZoneFree::fromText(text);
    if (!value.isValid()) {
        const QByteArray message = QStringLiteral("CAST(... AS DATE): '%1' não é uma data").arg(text.left(40)).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    if (argc == 2) {
        const double days = sqlite3_value_double(argv[1]);
        if (!std::isfinite(days) || std::fabs(days) > 3.65e6) {
            sqlite3_result_error(ctx, "CAST(... AS DATE): número de dias fora do intervalo", -1);
            return;
        }
        const double whole = std::trunc(days);
        value = value.addDays(qint64(whole)).addSecs(qint64(std::llround((days - whole) * 86400.0)));
    }
    // Oracle's DATE keeps whole seconds.
    value.setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
    if (value.date().year() < 1 || value.date().year() > 9999) {
        sqlite3_result_error(ctx, "CAST(... AS DATE): data fora do intervalo", -1);
        return;
    }
    resultText(ctx, canonicalDateTime(value));
}

// TRUNC(x): a date at the start of its day (Oracle's TRUNC of a DATE), a number cut toward zero.
void trunc(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        resultNumber(ctx, std::trunc(sqlite3_value_double(argv[0])));
        return;
    }
    const QString text = textOf(argv[0]);
    const QDateTime value = ZoneFree::fromText(text);
    if (!value.isValid()) {
        const QByteArray message = QStringLiteral("TRUNC: '%1' não é uma data nem um número").arg(text.left(40)).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    resultText(ctx, canonicalDateTime(ZoneFree::dateTime(value.date())));
}

// CAST(x AS VARCHAR2(n)): the text of x, refused when longer than n characters, as Oracle
// refuses it; '' stays NULL.
void oraVarchar2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    const qint64 length = wholeNumber(argv[1]);
    if (text.size() > length) {
        const QByteArray message =
            QStringLiteral("CAST(... AS VARCHAR2(%1)): o texto tem %2 caracteres").arg(length).arg(text.size()).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    resultText(ctx, text);
}

// NLSSORT(x, 'NLS_SORT=BINARY'): x itself, whose order on the engine is by its characters' codes,
// Oracle's binary sort. The engine has no other sort rule: another one is refused.
void nlssort(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (textOf(argv[1]).compare(QLatin1String("NLS_SORT=BINARY"), Qt::CaseInsensitive) != 0) {
        const QByteArray message = QStringLiteral("NLSSORT: o banco embutido só ordena por NLS_SORT=BINARY, não por '%1'")
                                       .arg(textOf(argv[1]).left(40))
                                       .toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

// The "session" time zone of the embedded engine is the computer's: its UTC offset now.
void sessionTimeZone(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, ZoneFree::offsetText(QDateTime::currentDateTime().offsetFromUtc()));
}

// TZ_OFFSET of an offset text or of a region name, at the current moment.
void tzOffset(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNullish(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString zone = textOf(argv[0]).trimmed();
    static const QRegularExpression offset(QStringLiteral("^[+-]\\d{2}:\\d{2}$"));
    if (offset.match(zone).hasMatch()) {
        resultText(ctx, zone);
        return;
    }
    const QTimeZone tz(zone.toUtf8());
    if (!tz.isValid()) {
        sqlite3_result_error(ctx, "TZ_OFFSET: fuso horário desconhecido", -1);
        return;
    }
    resultText(ctx, ZoneFree::offsetText(tz.offsetFromUtc(QDateTime::currentDateTimeUtc())));
}

void oraUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, session(ctx)->user);
}

void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_error(ctx, "SET_EMPRESA precisa de um código de empresa", -1);
        return;
    }
    session(ctx)->company = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultNumber(ctx, session(ctx)->company);
}

void setNls(sqlite3_context *ctx, int, sqlite3_value **)
{
    session(ctx)->nlsSet = true;
    sqlite3_result_null(ctx);
}

// Runs a cached one-value statement with one numeric argument (and the user for the permission).
void runLookup(sqlite3_context *ctx, sqlite3_stmt **cache, const char *sql, sqlite3_value *arg, bool withUser)
{
    EmbeddedSession *s = session(ctx);
    if (!*cache && sqlite3_prepare_v2(s->handle, sql, -1, cache, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(s->handle), -1);
        return;
    }
    sqlite3_stmt *stmt = *cache;
    sqlite3_reset(stmt);
    sqlite3_bind_value(stmt, 1, arg);
    QByteArray user;
    if (withUser) {
        user = s->user.toUtf8();
        sqlite3_bind_text(stmt, 2, user.constData(), int(user.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
    else if (rc == SQLITE_DONE)
        withUser ? sqlite3_result_int(ctx, 0) : sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(s->handle), -1);
    sqlite3_reset(stmt);
}

void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    runLookup(ctx, &session(ctx)->permission,
              "SELECT 1 FROM main.R101_DB_USER_COMPANY WHERE CODIGO_EMPRESA = ?1 AND USERNAME = ?2", argv[0], true);
}

// The destination a lot's corral origin should carry: the lot's own destination.
void proximaProcedencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    runLookup(ctx, &session(ctx)->nextOrigin, "SELECT ID_DESTINO_ABATE FROM main.LOTE_ABATE WHERE ID_LOTE_ABATE = ?1", argv[2],
              false);
}

struct FunctionDef {
    const char *name;
    int argc;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

const FunctionDef kFunctions[] = {
    {"NVL", 2, nvl, true},
    {"DECODE", -1, decode, true},
    {"LPAD", 2, lpad, true},
    {"LPAD", 3, lpad, true},
    {"TRIM", 1, trim, true},
    {"SUBSTR", 2, substr, true},
    {"SUBSTR", 3, substr, true},
    {"UPPER", 1, upper, true},
    {"LOWER", 1, lower, true},
    {"SYSDATE", 0, sysdate, false},
    // Deterministic, so a day's bounds are computed once and a date index serves the range.
    {"ORA_DATE", 1, oraDate, true},
    {"ORA_DATE", 2, oraDate, true},
    {"TRUNC", 1, trunc, true},
    {"ORA_VARCHAR2", 2, oraVarchar2, true},
    {"NLSSORT", 2, nlssort, true},
    {"SESSIONTIMEZONE", 0, sessionTimeZone, false},
    {"TZ_OFFSET", 1, tzOffset, false},
    {"ORA_USER", 0, oraUser, false},
    {"ZELAN_PKG_ZELAN_SET_EMPRESA", 1, setEmpresa, false},
    {"ZELAN_PKG_ZELAN_GET_EMPRESA", 0, getEmpresa, false},
    {"ZELAN_SET_NLS_PARAMETERS", 0, setNls, false},
    {"ZELAN_PERMISSAO_EMPRESA", 1, permissaoEmpresa, false},
    // Reads the database, but within one statement the same lot always gives the same answer:
    // SQLite may then call it once per statement instead of once per carcass.
    {"ZELAN_PEC_RETORNA_PROXIMA_PROCEDENCIA", 3, proximaProcedencia, true},
};

}  // namespace

void EmbeddedSession::finalizeStatements()
{
    sqlite3_finalize(permission);
    sqlite3_finalize(nextOrigin);
    permission = nullptr;
    nextOrigin = nullptr;
}

bool registerOracleFunctions(sqlite3 *db, EmbeddedSession *s)
{
    for (const FunctionDef &f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.name, f.argc, flags, s, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

QString canonicalDateTime(const QDateTime &dateTime)
{
    return ZoneFree::canonicalText(dateTime);
}
