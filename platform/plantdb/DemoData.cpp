#include "platform/plantdb/DemoData.h"

#include "platform/core/Errors.h"
#include "platform/plantdb/PasswordHash.h"
#include "platform/plantdb/PlantFile.h"
#include "platform/plantdb/PlantSchema.h"
#include "platform/plantdb/PlantStatement.h"
#include "platform/plantdb/PlantTransaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Randomness: the engine's sequence is fixed by the C++ standard; the distributions are our own
// so that every library produces the same rows.

class Random {
public:
    explicit Random(quint64 seed) : m_engine(seed) {}

    // Starts a new sequence: each line's day draws from its own, so a day's rows do not depend
    // on the days before it (a year of history leaves the last day as it would be alone).
    void reseed(quint64 seed) { m_engine.seed(seed); }

    // Uniform in [lo, hi].
    int between(int lo, int hi)
    {
        // The upper 32 bits of a draw are scaled to the span by a multiplication and a shift: for
        // 0 to 999, an upper half of 0x80000000 gives 500. The result stays below the span, so hi
        // is reachable but not exceeded. The caller must pass lo no greater than hi. A draw is
        // used up even when both are equal.
        const quint64 span = quint64(qint64(hi) - lo + 1);
        return lo + int(((m_engine() >> 32) * span) >> 32);
    }
    // A chance of 30 is met by the values 0 to 29, so 0 never succeeds and 1000 always does; both
    // still use up a draw.
    bool perMille(int chance) { return between(0, 999) < chance; }

    // Index drawn with the given weights.
    template <typename Weights>
    int weighted(const Weights &weights)
    {
        // Walks the weights and subtracts each one until the drawn number falls inside an entry.
        // With 2, 5, 1, 2 the total is 10; a draw of 7 becomes 5, then 0, and lands on index 2. An
        // entry of weight 0 cannot be chosen. The weights must not be negative and their total
        // must be above zero.
        int total = 0;
        for (int w : weights)
            total += w;
        int r = between(0, total - 1);
        int i = 0;
        for (int w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return i - 1;
    }

    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N])
    {
        return items[between(0, int(N) - 1)];
    }

private:
    std::mt19937_64 m_engine;
};

// ---------------------------------------------------------------------------------------------
// Fixed content. Identifiers deliberately do not follow priorities or positions.

struct Company {
    qint64 codigo;
    const char *razaoSocial;
    const char *nomeFantasia;
    const char *cnpj;
    const char *sif;
    const char *cidade;
    const char *uf;
    // Every company has a logo: a report prints the letterhead of the line's company.
    enum Logo { WithPictureHeader, PlainBitmap, PampaBitmap } logo;
    int emissionDate;  // PARAMETROS.DATA_EMISSAO_RELATORIO; -1: the company has no row
};

const Company Companies[] = {
    {1, "Frigorífico Serra Dourada S.A.", "Serra Dourada", "12.345.678/0001-90", "1204", "Araguaína", "TO",
     Company::WithPictureHeader, 1},
    {2, "Frigorífico Campo Largo Ltda.", "Campo Largo", "23.456.789/0001-01", "3250", "Campo Grande", "MS", Company::PlainBitmap,
     0},
    {3, "Frigorífico Pampa Sul Ltda.", "Pampa Sul", "34.567.890/0001-12", "4127", "Bagé", "RS", Company::PampaBitmap, -1},
};

// Only lines whose tipoProcesso is "M" are given lots by writeDays, and one with ativa 0 gets them
// on the first day alone. The other lines exist as reference rows without any production.
struct Line {
    qint64 id;
    qint64 company;
    const char *descricao;
    int ativa;
    const char *tipoProcesso;
    const char *sif;
    const char *localProducao;
};

// The establishment text the report prints takes every form: the company's SIF and city (1),
// the company's SIF and the line's place (2), the line's own SIF and place (5), and a line SIF
// without a place, which falls back to the company's (7).
const Line Lines[] = {
    {1, 1, "Abate Bovinos - Linha 1", 1, "M", nullptr, nullptr},
    {2, 1, "Abate Bovinos - Linha 2", 1, "M", nullptr, "Unidade Araguaína II"},
    {3, 1, "Desossa", 1, "D", nullptr, nullptr},
    {4, 1, "Abate Bovinos - Linha Antiga", 0, "M", nullptr, nullptr},
    {5, 2, "Abate Bovinos", 1, "M", "3251", "Unidade Campo Grande"},
    {6, 2, "Graxaria", 1, "G", nullptr, nullptr},
    {7, 3, "Abate Bovinos", 1, "M", "4128", nullptr},
    {8, 3, "Abate Bovinos - Reforma", 0, "M", nullptr, nullptr},
};

// A larger prioridade means a lower rank: Planner::lower looks for destinations whose number is
// above the current one. lotWeight is used only when a lot's destination is drawn.
struct Destination {
    qint64 id;
    const char *sigla;
    const char *descricao;
    int prioridade;
    int lotWeight;  // how often lots are bought for it; 0: never a lot's destination
};

// These ids have names because the planning treats them apart: lower skips HongKong, favours
// Domestic and can leave out NotExportable, and the condemnations below send carcasses to one of
// the last two.
constexpr qint64 HongKong = 18;
constexpr qint64 Domestic = 10;
constexpr qint64 NotExportable = 16;

const Destination Destinations[] = {
    {12, "UE", "União Europeia", 1, 22},
    {15, "CHN", "China", 2, 24},
    {11, "EUA", "Estados Unidos", 3, 9},
    {14, "CHL", "Chile", 4, 9},
    {17, "RUS", "Rússia", 5, 6},
    {13, "HAL", "Halal - Países Islâmicos", 6, 10},
    // Only ever a side-B chamber origin: it gets no column of its own but counts in TOTAL.
    {HongKong, "HK", "Hong Kong", 7, 0},
    {Domestic, "MI", "Mercado Interno", 8, 20},
    {NotExportable, "NE", "Não Exportável", 9, 0},
};

// Further export destinations of a busy plant (the heavy database): lots are bought for them
// and their carcasses come from their chambers, but nothing is ever downgraded to them, so the
// rest of the demo reads the same with or without them.
const Destination ExtraDestinations[] = {
    {19, "JPN", "Japão", 2, 8},          {20, "KOR", "Coreia do Sul", 3, 8}, {21, "SGP", "Singapura", 3, 8},
    {22, "ARS", "Arábia Saudita", 5, 8}, {23, "CAN", "Canadá", 4, 8},
};

// The reason for a downgrade is picked evenly from the three texts, so repeating one doubles its
// chance: at "PE", "Peso abaixo do mínimo" comes up two times in three. ordem also shifts the time
// written for an event.
struct ControlPoint {
    const char *code;
    const char *descricao;
    int ordem;
    const char *motivos[3];
};

// Six points with columns around 'DIF' (three before it, two after) plus 'PH', which has no
// column but, being first, makes a later condemnation at 'DIF' a late one.
const ControlPoint ControlPoints[] = {
    {"PH", "pH da Carcaça", 0, {"pH acima de 5,9", "pH não medido", "pH acima de 6,2"}},
    {"CUR", "Curral", 1, {"Propriedade não habilitada", "Animal sem rastreabilidade", "Permanência insuficiente"}},
    {"PE", "Pesagem", 2, {"Peso abaixo do mínimo", "Peso acima do máximo", "Peso abaixo do mínimo"}},
    {"VIS", "Vísceras", 3, {"Abscesso hepático", "Fasciolose", "Contaminação gastrintestinal"}},
    {"DIF", "Inspeção Final", 4, {"Contusão extensa", "Hematoma", "Fratura"}},
    {"MIC", "Microbiologia", 5, {"Resultado fora do padrão", "Amostra positiva", "Resultado fora do padrão"}},
    {"EXP", "Expedição", 6, {"Temperatura acima do padrão", "Embalagem danificada", "Etiqueta ilegível"}},
};

// The code must be in the table. The end of the function is declared unreachable, so an unknown
// code is undefined behaviour rather than an error; a code added to Script or CountedPoints needs
// an entry in ControlPoints first.
const ControlPoint &point(const char *code)
{
    for (const ControlPoint &p : ControlPoints)
        if (qstrcmp(p.code, code) == 0)
            return p;
    Q_UNREACHABLE();
}

// What the final inspection decides for a condemned carcass (side), as the typification
// records it: GRAXARIA 1 goes to rendering, 0 with CONDENACAO 1 is condemned but not seized,
// 2 and 3 are the two kinds of conditional use.
struct Condemnation {
    int graxaria;
    int condenacao;
    qint64 destination;
    std::array<const char *, 2> motivos;
};

const Condemnation Condemnations[] = {
    {1, 1, NotExportable, {"Tuberculose generalizada", "Septicemia"}},
    {1, 0, NotExportable, {"Contaminação extensa", "Icterícia"}},
    {0, 1, NotExportable, {"Contusão extensa", "Hematoma"}},
    {2, 1, Domestic, {"Cisticercose viva", "Tuberculose localizada"}},
    {3, 1, Domestic, {"Cisticercose calcificada", "Linfadenite"}},
};
// The values are indexes into Condemnations, and CondemnationWeights follows the same order, so a
// new kind goes into the same place in all three. The weights add up to 100 and can be read as
// percentages.
enum CondemnationKind { Graxaria, GraxariaUnflagged, NaoApreendida, SequestroCalor, SequestroSalga };
const int CondemnationWeights[] = {25, 3, 32, 22, 18};

const char *const FirstNames[] = {
    "João",      "José",  "Antônio", "Francisco", "Carlos",   "Paulo",  "Pedro", "Luiz",    "Marcos",
    "Sebastião", "Maria", "Ana",     "Luzia",     "Raimundo", "Valdir", "Osmar", "Geraldo", "Adriana",
};
const char *const Surnames[] = {
    "da Silva", "dos Santos", "Oliveira", "Souza",   "Pereira", "Ferreira", "Alves",  "Rodrigues", "Lima",
    "Gomes",    "Ribeiro",    "Carvalho", "Martins", "Rocha",   "Barbosa",  "Mendes", "Teixeira",
};
const char *const Farms[] = {
    "Fazenda Santa Fé",     "Fazenda Boa Vista",  "Fazenda São José",   "Fazenda Três Irmãos",
    "Fazenda Água Limpa",   "Fazenda Bom Jardim", "Fazenda Esperança",  "Fazenda Santa Rita",
    "Fazenda Pouso Alegre", "Fazenda Recanto",    "Fazenda Capão Alto", "Fazenda Barra Grande",
};

struct Town {
    const char *municipio;
    const char *uf;
};
// The farms each company buys from, by region.
const Town Towns[3][5] = {
    {{"Araguaína", "TO"}, {"Colinas do Tocantins", "TO"}, {"Wanderlândia", "TO"}, {"Redenção", "PA"}, {"Imperatriz", "MA"}},
    {{"Campo Grande", "MS"}, {"Sidrolândia", "MS"}, {"Terenos", "MS"}, {"Aquidauana", "MS"}, {"Rio Verde de Mato Grosso", "MS"}},
    {{"Bagé", "RS"}, {"Dom Pedrito", "RS"}, {"Lavras do Sul", "RS"}, {"Hulha Negra", "RS"}, {"Aceguá", "RS"}},
};

// ---------------------------------------------------------------------------------------------
// Logos: simple drawings saved as Windows bitmaps, one of them behind the 8-byte picture header
// (count 1, type 0x0100, length of what follows) that pictures stored by the plant's own
// programs carry.

QByteArray bitmapBytes(const QImage &image)
{
    // The bitmap is encoded in memory, so no temporary file is needed. save reports a failure only
    // through its result, which is turned into an exception here so that an empty logo is not
    // stored unnoticed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw ModuleError(QStringLiteral("Não foi possível codificar um logotipo de demonstração como bitmap."));
    return bytes;
}

QImage mountainLogo()
{
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 30));
    // The circle is drawn before the hills so that they cover its lower part: it reaches from y 12
    // to 56, while the slope at x 150 lies near y 38.
    p.drawEllipse(QPointF(150, 34), 22, 22);
    QPainterPath hills;
    hills.moveTo(0, 80);
    hills.lineTo(70, 18);
    hills.lineTo(120, 56);
    hills.lineTo(175, 24);
    hills.lineTo(240, 80);
    hills.closeSubpath();
    p.setBrush(QColor(30, 110, 60));
    p.drawPath(hills);
    p.setBrush(QColor(20, 70, 40));
    p.drawRect(0, 72, 240, 8);
    return image;
}

QImage fieldLogo()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 140), 6));
    // The left ends are 14 pixels apart and the right ends 10, so the five lines draw closer
    // together towards the right: they start at y 40 to 96 and end at y 30 to 70.
    for (int i = 0; i < 5; ++i)
        p.drawLine(10, 40 + i * 14, 190, 30 + i * 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 140));
    p.drawRect(10, 8, 180, 18);
    return image;
}

QImage pampaLogo()
{
    QImage image(220, 90, QImage::Format_RGB32);
    image.fill(QColor(250, 246, 232));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The open plain under a wide sky, and a lone tree.
    p.setBrush(QColor(120, 160, 60));
    p.drawRect(0, 58, 220, 32);
    p.setBrush(QColor(150, 60, 40));
    p.drawRect(0, 82, 220, 8);
    p.setBrush(QColor(80, 55, 30));
    p.drawRect(158, 30, 8, 30);
    p.setBrush(QColor(40, 100, 45));
    p.drawEllipse(QPointF(162, 28), 24, 16);
    p.setBrush(QColor(150, 60, 40));
    p.drawRect(12, 12, 110, 14);
    return image;
}

QByteArray logoBytes(Company::Logo logo)
{
    switch (logo) {
    case Company::WithPictureHeader: {
        const QByteArray bmp = bitmapBytes(mountainLogo());
        QByteArray header(8, '\0');
        qToLittleEndian<quint16>(1, header.data());
        qToLittleEndian<quint16>(0x0100, header.data() + 2);
        qToLittleEndian<quint32>(quint32(bmp.size()), header.data() + 4);
        return header + bmp;
    }
    case Company::PlainBitmap:
        return bitmapBytes(fieldLogo());
    case Company::PampaBitmap:
        return bitmapBytes(pampaLogo());
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// One carcass: what happened to it along the line, decided before any row is written.

enum class Case {
    Normal,
    CorralOther,  // corral origin differs from the lot's; downgraded at 'CUR'
    CorralUnknown,  // no corral origin
    PhDrop,  // downgraded at 'PH' (no column; makes later condemnations late)
    PointWhole,  // whole carcass downgraded at a counted control point
    PointHalf,  // one half downgraded there
    PointKept,  // anomaly recorded, destination kept
    Chain,  // downgraded at 'VIS', then again at 'MIC' from the new destination
    DifCondemn,  // first downgraded at 'DIF', condemned with the same reason
    DifReasonDiffers,  // 'DIF' downgrade whose reason is not the typification's
    DifAfterEarlier,  // downgraded at 'VIS' first, condemned at 'DIF' later
    SideBOnly,  // side B sent to a destination only side B ever gets
    ChamberUnknown,  // chamber origin missing on one side or both
    Untypified,  // no typification yet
};

// Which fields count depends on the case. point is read by PointWhole, PointHalf, PointKept and
// DifAfterEarlier and must be set for them; banda by PointHalf, DifCondemn and ChamberUnknown;
// condemnation by the three Dif cases. For the other cases plan ignores them.
struct Scenario {
    Case what = Case::Normal;
    const char *point = nullptr;
    const char *banda = "AB";
    int condemnation = Graxaria;
    bool everyLine = false;  // scripted on every line, not only on the main one
};

// Spread over each day of the main line so that every day shows every case at least once; the
// smaller lines get the cases marked for every line.
const Scenario Script[] = {
    {Case::CorralOther, nullptr, "AB", Graxaria, true},
    {Case::CorralUnknown},
    {Case::PhDrop},
    {Case::PointWhole, "VIS", "AB", Graxaria, true},
    {Case::PointWhole, "PE"},
    {Case::PointWhole, "MIC"},
    {Case::PointWhole, "EXP"},
    {Case::PointHalf, "VIS", "A", Graxaria, true},
    {Case::PointHalf, "PE", "B"},
    {Case::PointKept, "VIS"},
    {Case::Chain},
    {Case::DifCondemn, nullptr, "AB", Graxaria, true},
    {Case::DifCondemn, nullptr, "B", Graxaria},
    {Case::DifCondemn, nullptr, "AB", NaoApreendida},
    {Case::DifCondemn, nullptr, "A", NaoApreendida, true},
    {Case::DifCondemn, nullptr, "B", NaoApreendida},
    {Case::DifCondemn, nullptr, "AB", SequestroCalor},
    {Case::DifCondemn, nullptr, "A", SequestroSalga, true},
    {Case::DifCondemn, nullptr, "B", SequestroSalga},
    {Case::DifCondemn, nullptr, "A", GraxariaUnflagged},
    {Case::DifReasonDiffers},
    {Case::DifAfterEarlier, "VIS"},
    {Case::DifAfterEarlier, "PH"},
    {Case::SideBOnly, nullptr, "AB", Graxaria, true},
    {Case::ChamberUnknown, nullptr, "A"},
    {Case::ChamberUnknown, nullptr, "AB"},
    {Case::Untypified},
};

// Per thousand carcasses outside the script, in the order of Case.
const int CaseWeights[] = {880, 15, 10, 12, 25, 18, 6, 5, 18, 3, 3, 3, 1, 1};
// This compares only the number of entries; that each weight stands at its case's position has to
// be kept by hand. The weights must also go on adding up to 1000 for the entries to mean carcasses
// per thousand.
static_assert(std::size(CaseWeights) == std::size_t(Case::Untypified) + 1);

// The points a random scenario may use. "PH", "CUR" and "DIF" are left out because they have cases
// of their own. The weights below add up to 10, so "VIS" is drawn half of the time.
const char *const CountedPoints[] = {"PE", "VIS", "MIC", "EXP"};
const int CountedPointWeights[] = {2, 5, 1, 2};

struct Typification {
    int graxaria = 0;
    int condenacao = 0;
    const char *motivo = nullptr;
};

// One change of destination at a control point, with the destination ids before and after it. Both
// are equal when only the anomaly is recorded. The texts point into the constant tables above and
// are not owned.
struct Event {
    const char *point;
    const char *banda;
    qint64 anterior;
    qint64 atual;
    const char *motivo;
};

struct CarcassPlan {
    // An empty origin means that it is unknown. The chambers also serve as the current destination
    // of each side while the plan is built: a downgrade reads its starting point from them and
    // leaves its result there.
    std::optional<qint64> curral;
    std::optional<qint64> camaraA;
    std::optional<qint64> camaraB;
    // Two places are enough because no case records more than two events; Chain and
    // DifAfterEarlier use both. downgrade does not check the limit, so a case with a third event
    // needs a larger array.
    std::array<Event, 2> events{};
    int eventCount = 0;
    bool typified = true;
    // While this is false only sideA is written and both sides of the carcass refer to that one
    // row. When it is true, the side that was not condemned keeps the default values, with zeros
    // and no reason.
    bool splitTypification = false;  // the sides have typifications of their own
    Typification sideA;
    Typification sideB;
};

const Destination &destination(qint64 id)
{
    for (const Destination &d : Destinations)
        if (d.id == id)
            return d;
    for (const Destination &d : ExtraDestinations)
        if (d.id == id)
            return d;
    Q_UNREACHABLE();
}

class Planner {
public:
    explicit Planner(Random &random) : m_random(random) {}

    // A destination ranked below `from`, most often the domestic market; `from` itself when
    // nothing ranks below it. Never the side-B only destination.
    qint64 lower(qint64 from, bool allowNotExportable = true)
    {
        // Candidates have a larger prioridade than `from`, and the domestic market weighs three
        // times as much as another. From "HAL" only "MI" and "NE" remain, so "MI" is drawn 3 times
        // in 4; from "UE" the weights add up to 9 and it is drawn 3 times in 9. The extra
        // destinations are not candidates, though `from` may be one of them.
        const int rank = destination(from).prioridade;
        std::array<qint64, std::size(Destinations)> ids{};
        std::array<int, std::size(Destinations)> weights{};
        int n = 0;
        for (const Destination &d : Destinations) {
            if (d.prioridade <= rank || d.id == HongKong)
                continue;
            if (d.id == NotExportable && !allowNotExportable)
                continue;
            ids[n] = d.id;
            weights[n] = d.id == Domestic ? 3 : 1;
            ++n;
        }
        // With NotExportable barred, a domestic lot has no candidate left, so the search is
        // repeated with it allowed. The second call cannot recurse again, as it returns `from`
        // when it finds nothing.
        if (n == 0)
            return allowNotExportable ? from : lower(from, true);
        return ids[m_random.weighted(std::span(weights.data(), n))];
    }

    CarcassPlan plan(const Scenario &s, qint64 lotDestination)
    {
        // The plan starts with corral and both chambers at the lot's destination, and the case
        // then changes what sets it apart. Nothing is written here; the Writer turns the result
        // into rows.
        CarcassPlan c;
        c.curral = lotDestination;
        c.camaraA = c.camaraB = lotDestination;
        switch (s.what) {
        case Case::Normal:
            break;
        case Case::CorralOther: {
            const qint64 to = lower(lotDestination);
            // The corral origin is set to the same destination that the downgrade moves the
            // chambers to, so the carcass disagrees with its lot but not with itself.
            c.curral = to;
            downgrade(c, "CUR", "AB", to);
            break;
        }
        case Case::CorralUnknown:
            c.curral.reset();
            break;
        case Case::PhDrop:
            downgrade(c, "PH", "AB", lower(lotDestination));
            break;
        case Case::PointWhole:
            downgrade(c, s.point, "AB", lower(lotDestination));
            break;
        case Case::PointHalf:
            downgrade(c, s.point, s.banda, lower(lotDestination));
            break;
        case Case::PointKept:
            downgrade(c, s.point, "AB", lotDestination);
            break;
        case Case::Chain: {
            // Keeping NotExportable out of the first step leaves a lower destination for the
            // second. The exception is a domestic lot, which has only NotExportable below it and
            // reaches it at "VIS" already.
            const qint64 first = lower(lotDestination, false);
            downgrade(c, "VIS", "AB", first);
            downgrade(c, "MIC", "AB", lower(first));
            break;
        }
        case Case::DifCondemn:
            condemn(c, s.banda, s.condemnation, false);
            break;
        case Case::DifReasonDiffers:
            condemn(c, "AB", s.condemnation, true);
            break;
        case Case::DifAfterEarlier:
            downgrade(c, s.point, "AB", lower(lotDestination, false));
            condemn(c, "AB", s.condemnation, false);
            break;
        case Case::SideBOnly:
            // Only the chamber is changed and no event is recorded, so this destination shows up
            // as an origin without a downgrade leading to it.
            c.camaraB = HongKong;
            break;
        case Case::ChamberUnknown:
            // Each test excludes the opposite side, so "AB" passes both and clears both chambers,
            // while "A" or "B" clears just its own.
            if (qstrcmp(s.banda, "B") != 0)
                c.camaraA.reset();
            if (qstrcmp(s.banda, "A") != 0)
                c.camaraB.reset();
            break;
        case Case::Untypified:
            c.typified = false;
            break;
        }
        return c;
    }

    Scenario randomScenario()
    {
        Scenario s;
        s.what = Case(m_random.weighted(CaseWeights));
        // Point, side and condemnation are drawn whatever the case, and plan ignores those it does
        // not need. The side is "A" or "B" here, so a chamber missing on both sides comes only
        // from the script.
        s.point = CountedPoints[m_random.weighted(CountedPointWeights)];
        s.banda = m_random.between(0, 1) ? "A" : "B";
        s.condemnation = m_random.weighted(CondemnationWeights);
        if (s.what == Case::DifAfterEarlier)
            s.point = m_random.between(0, 1) ? "PH" : "VIS";
        if (s.what == Case::DifCondemn) {
            // Of the five values, three condemn the whole carcass and one each condemns side A or
            // side B, so whole carcasses make up 60 percent.
            const int side = m_random.between(0, 4);
            s.banda = side < 3 ? "AB" : side == 3 ? "A" : "B";
        }
        return s;
    }

private:
    void downgrade(CarcassPlan &c, const char *code, const char *banda, qint64 to, const char *motivo = nullptr)
    {
        const bool sideB = qstrcmp(banda, "B") == 0;
        const qint64 from = sideB ? c.camaraB.value_or(0) : c.camaraA.value_or(0);
        if (!motivo)
            motivo = m_random.pick(point(code).motivos);
        c.events[c.eventCount++] = {code, banda, from, to, motivo};
        if (!sideB)
            c.camaraA = to;
        if (qstrcmp(banda, "A") != 0)
            c.camaraB = to;
    }

    void condemn(CarcassPlan &c, const char *banda, int kind, bool reasonDiffers)
    {
        const Condemnation &k = Condemnations[kind];
        const int which = m_random.between(0, 1);
        const char *motivo = k.motivos[which];
        // Always a loss: a carcass already at or below the usual destination goes lower still.
        const qint64 from = qstrcmp(banda, "B") == 0 ? *c.camaraB : *c.camaraA;
        const qint64 to = destination(k.destination).prioridade > destination(from).prioridade ? k.destination : lower(from);
        downgrade(c, "DIF", banda, to, reasonDiffers ? k.motivos[1 - which] : motivo);
        const Typification t{k.graxaria, k.condenacao, motivo};
        if (qstrcmp(banda, "AB") == 0) {
            c.sideA = c.sideB = t;
        } else {
            c.splitTypification = true;
            (qstrcmp(banda, "A") == 0 ? c.sideA : c.sideB) = t;
        }
    }

    Random &m_random;
};

// ---------------------------------------------------------------------------------------------

QString chooseName(Random &random)
{
    return QString::fromUtf8(random.pick(FirstNames)) + QLatin1Char(' ') + QString::fromUtf8(random.pick(Surnames));
}

class Writer {
public:
    Writer(sqlite3 *db, const DemoOptions &options)
        : m_db(db),
          m_options(options),
          m_random(options.seed),
          m_planner(m_random),
          m_ordem(db,
                  "INSERT INTO ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
                  " ID_LINHA_PRODUCAO, DATA_COMPRA, PECUARISTA, FAZENDA, MUNICIPIO, UF,"
                  " QUANTIDADE) VALUES (?,?,?,?,?,?,?,?,?)"),
          m_lote(db,
                 "INSERT INTO LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, DATA, ID_DESTINO_ABATE,"
                 " ID_ORDEM_COMPRA_GADO) VALUES (?,?,?,?,?)"),
          m_curral(db,
                   "INSERT INTO LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE,"
                   " CURRAL, QUANTIDADE) VALUES (?,?,?,?)"),
          m_tipificacao(db,
                        "INSERT INTO TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, SEXO, MATURIDADE,"
                        " ACABAMENTO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO)"
                        " VALUES (?,?,?,?,?,?,?)"),
          m_registro(db,
                     "INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, DATA_ABATE,"
                     " CODIGO_EMPRESA, SEQUENCIA, PESO_BANDA_A, PESO_BANDA_B,"
                     " PROCEDENCIA_CAMARA, PROCEDENCIA_CAMARA_B, PROCEDENCIA_CURRAL,"
                     " ID_TIPIFICACAO, ID_TIPIFICACAO_B) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
          m_historico(db,
                      "INSERT INTO HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA,"
                      " ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, ID_HABILITACAO_ANTERIOR,"
                      " ID_HABILITACAO_ATUAL, MOTIVO_DESCLASSIFICACAO, DATA_HORA)"
                      " VALUES (?,?,?,?,?,?,?,?)")
    {
        for (const char *code : CountedPoints)
            if (options.spikePoint == QLatin1String(code))
                m_spikePoint = code;
        if (options.spikeDay.isValid() && !m_spikePoint)
            throw ModuleError(QStringLiteral("O pico só pode ser plantado num ponto de controle contado (%1), não em \"%2\".")
                                  .arg(DemoOptions::spikePoints().join(QStringLiteral(", ")), options.spikePoint));
    }

    void writeReferenceData()
    {
        PlantStatement empresa(m_db,
                               "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL,"
                               " NOME_FANTASIA, CNPJ, SIF, CIDADE, UF, LOGOTIPO)"
                               " VALUES (?,?,?,?,?,?,?,?)");
        PlantStatement parametros(m_db,
                                  "INSERT INTO PARAMETROS (CODIGO_EMPRESA,"
                                  " DATA_EMISSAO_RELATORIO) VALUES (?,?)");
        for (const Company &c : Companies) {
            empresa.run(c.codigo, c.razaoSocial, c.nomeFantasia, c.cnpj, c.sif, c.cidade, c.uf, logoBytes(c.logo));
            if (c.emissionDate >= 0)
                parametros.run(c.codigo, c.emissionDate);
        }
        PlantStatement linha(m_db,
                             "INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA,"
                             " DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO)"
                             " VALUES (?,?,?,?,?,?,?)");
        for (const Line &l : Lines)
            linha.run(l.id, l.company, l.descricao, l.ativa, l.tipoProcesso, l.sif, l.localProducao);
        PlantStatement destino(m_db,
                               "INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO,"
                               " PRIORIDADE) VALUES (?,?,?,?)");
        for (const Destination &d : Destinations)
            destino.run(d.id, d.sigla, d.descricao, d.prioridade);
        for (int i = 0; i < std::clamp(m_options.extraDestinations, 0, int(std::size(ExtraDestinations))); ++i) {
            const Destination &d = ExtraDestinations[i];
            destino.run(d.id, d.sigla, d.descricao, d.prioridade);
        }
        PlantStatement ponto(m_db,
                             "INSERT INTO PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM)"
                             " VALUES (?,?,?)");
        for (const ControlPoint &p : ControlPoints)
            ponto.run(p.code, p.descricao, p.ordem);
    }

    void writeSecurity()
    {
        PlantStatement user(m_db, "INSERT INTO R101_DB_USER (USERNAME, SALT, HASH) VALUES (?,?,?)");
        PlantStatement role(m_db, "INSERT INTO R101_DB_ROLE (ROLE, SALT, HASH) VALUES (?,?,?)");
        PlantStatement permit(m_db,
                              "INSERT INTO R101_DB_USER_COMPANY (USERNAME, CODIGO_EMPRESA)"
                              " VALUES (?,?)");
        const PasswordHash demo = hashPassword(QString::fromLatin1(DemoData::DemoPassword));
        user.run(DemoData::DemoUser, demo.salt, demo.hash);
        for (const Company &c : Companies)
            permit.run(DemoData::DemoUser, c.codigo);
        const PasswordHash visitor = hashPassword(QString::fromLatin1(DemoData::VisitorPassword));
        user.run(DemoData::VisitorUser, visitor.salt, visitor.hash);
        permit.run(DemoData::VisitorUser, qint64(2));
        const PasswordHash rolePassword = hashPassword(QString::fromLatin1(DemoData::DemoRolePassword));
        role.run(DemoData::RoleName, rolePassword.salt, rolePassword.hash);
    }

    void writeDays()
    {
        const QDate last = m_options.lastDay();
        const int windowDays = std::max(1, m_options.days);
        // The history lies before the window: with 1 window day and 365 history days, the first
        // day is 365 days before the last and windowStart is the last day itself. Negative
        // settings count as no history, and the window has at least one day. Sundays are left out
        // of the history but kept in the window.
        const QDate first = last.addDays(-(windowDays + std::max(0, m_options.historyDays)) + 1);
        const QDate windowStart = last.addDays(-windowDays + 1);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const bool history = day < windowStart;
            if (history && day.dayOfWeek() == Qt::Sunday)
                continue;
            // Carcass numbers restart each day and run on across the lines of one company, so the
            // second line continues where the first one stopped. Resetting them per line would
            // repeat numbers within a company's day.
            m_companySequence.fill(0);
            const QByteArray dayText = PlantStatement::dateText(day).toUtf8();
            for (const Line &line : Lines) {
                if (qstrcmp(line.tipoProcesso, "M") != 0)
                    continue;
                // An inactive line keeps the lots it had before it was closed.
                if (!line.ativa && day != first)
                    continue;
                // Day and line number are each multiplied by an odd constant, which wraps without
                // mapping two days or two lines to the same term, and are then mixed into the
                // seed. This has to come before lotCount, which already draws from the sequence.
                m_random.reseed(m_options.seed ^ (quint64(day.toJulianDay()) * 0x9E3779B97F4A7C15ull)
                                ^ (quint64(line.id) * 0xC2B2AE3D27D4EB4Full));
                writeLineDay(line, day, dayText, lotCount(line, history));
            }
        }
    }

private:
    int lotCount(const Line &line, bool history)
    {
        const int main = std::max(1, m_options.lotsPerDay);
        if (line.id != DemoData::MainLine)
            return std::max(3, main / 12) + m_random.between(0, 1);
        if (!history)
            return main;
        const int spread = main * 15 / 100;
        return std::max(1, main + m_random.between(-spread, spread));
    }

    void writeLineDay(const Line &line, const QDate &day, const QByteArray &dayText, int lots)
    {
        const int mean = std::max(1, m_options.carcassesPerLot);
        std::vector<int> sizes(lots);
        int total = 0;
        for (int &s : sizes) {
            s = std::max(1, m_random.between(mean * 6 / 10, mean * 14 / 10));
            total += s;
        }
        // Spread the scripted cases evenly over the day's carcasses of the line.
        std::vector<Scenario> script;
        for (const Scenario &s : Script)
            if (s.everyLine || line.id == DemoData::MainLine)
                script.push_back(s);
        const int stride = std::max(1, total / int(script.size()));
        const int lotWithoutCorral = line.id == DemoData::MainLine ? m_random.between(0, lots - 1) : -1;

        int carcassOfDay = 0;
        int scriptIndex = 0;
        qint64 ordem = 0;
        int lotsLeftInOrder = 0;
        for (int lotIndex = 0; lotIndex < lots; ++lotIndex) {
            const int carcasses = sizes[lotIndex];
            const int received = carcasses + (m_random.perMille(50) ? m_random.between(1, 2) : 0);
            if (lotsLeftInOrder == 0) {
                lotsLeftInOrder = m_random.between(1, 3);
                ordem = ++m_ids.ordem;
                const Town &town = m_random.pick(Towns[line.company - 1]);
                m_ordem.run(ordem, line.company, line.id, day.addDays(-m_random.between(2, 20)), chooseName(m_random),
                            m_random.pick(Farms), town.municipio, town.uf, received * lotsLeftInOrder);
            }
            --lotsLeftInOrder;

            const qint64 lote = ++m_ids.lote;
            const qint64 lotDestination = lotDestinationFor();
            if (lotIndex % 3 == 1)
                m_lote.run(lote, lotIndex + 1, timeOfDay(day, 5 * 3600 + lotIndex * 360), lotDestination, ordem);
            else
                m_lote.run(lote, lotIndex + 1, dayText.constData(), lotDestination, ordem);
            if (lotIndex != lotWithoutCorral && !m_random.perMille(30))
                writeCorrals(lote, received);

            for (int i = 0; i < carcasses; ++i, ++carcassOfDay) {
                Scenario s;
                if (scriptIndex < int(script.size()) && carcassOfDay % stride == 0)
                    s = script[scriptIndex++];
                else
                    s = m_planner.randomScenario();
                if (s.what == Case::Normal && inSpike(line, day, carcassOfDay)) {
                    s.what = Case::PointWhole;
                    s.point = m_spikePoint;
                }
                writeCarcass(line, day, dayText, lote, lotIndex % 3 == 2, m_planner.plan(s, lotDestination));
            }
        }
    }

    // Whether the day's `carcass`-th carcass of the line is one the planted spike downgrades:
    // an even share of the spike's days' carcasses, chosen without drawing a random number.
    bool inSpike(const Line &line, const QDate &day, int carcass) const
    {
        const DemoOptions &o = m_options;
        if (line.id != DemoData::MainLine || !o.spikeDay.isValid() || day < o.spikeDay || day >= o.spikeDay.addDays(o.spikeDays))
            return false;
        const int percent = std::clamp(o.spikePercent, 0, 100);
        return qint64(carcass) * percent % 100 < percent;
    }

    qint64 lotDestinationFor()
    {
        const int extras = std::clamp(m_options.extraDestinations, 0, int(std::size(ExtraDestinations)));
        std::array<int, std::size(Destinations) + std::size(ExtraDestinations)> weights{};
        for (std::size_t i = 0; i < std::size(Destinations); ++i)
            weights[i] = Destinations[i].lotWeight;
        for (int i = 0; i < extras; ++i)
            weights[std::size(Destinations) + i] = ExtraDestinations[i].lotWeight;
        const std::size_t chosen = m_random.weighted(std::span(weights.data(), std::size(Destinations) + extras));
        return chosen < std::size(Destinations) ? Destinations[chosen].id
                                                : ExtraDestinations[chosen - std::size(Destinations)].id;
    }

    void writeCorrals(qint64 lote, int received)
    {
        // There are never more pens than animals, so each pen can hold at least one.
        int pens = std::min(received, m_random.between(1, 3));
        int left = received;
        for (int pen = 0; pen < pens; ++pen) {
            const int quantity = pen == pens - 1 ? left : std::max(1, left / (pens - pen) + m_random.between(-2, 2));
            // Leaves at least one animal for each pen still to come, and the last pen takes the
            // rest, so the quantities add up to `received`. For 10 animals in 3 pens, a first draw
            // of +2 gives 5; a second of -1 gives 1; the last pen gets 4.
            const int q = std::min(quantity, left - (pens - pen - 1));
            left -= q;
            const QByteArray name = "C-" + QByteArray::number(m_random.between(1, 48));
            m_curral.run(++m_ids.curral, lote, name.constData(), q);
        }
    }

    qint64 writeTypification(const Typification &t, int sexo, int maturidade, int acabamento)
    {
        const qint64 id = ++m_ids.tipificacao;
        m_tipificacao.run(id, sexo ? "F" : "M", maturidade, acabamento, t.graxaria, t.condenacao, t.motivo);
        return id;
    }

    // Some lots and carcasses carry the time of day they were slaughtered, as rows a plant's
    // programs stamp with the clock do; the others the bare date. A day's report counts both on
    // their day. No random number is drawn for it, so the rest of the demo stays as it was.
    static QDateTime timeOfDay(const QDate &day, int seconds)
    {
        return QDateTime(day, QTime(0, 0).addSecs(std::min(86399, seconds)));
    }

    void writeCarcass(const Line &line, const QDate &day, const QByteArray &dayText, qint64 lote, bool stamped,
                      const CarcassPlan &c)
    {
        std::optional<qint64> tipA, tipB;
        if (c.typified) {
            const int sexo = m_random.perMille(300) ? 1 : 0;
            const int maturidade = m_random.between(0, 4) * 2;
            const int acabamento = m_random.between(1, 5);
            tipA = writeTypification(c.sideA, sexo, maturidade, acabamento);
            tipB = c.splitTypification ? writeTypification(c.sideB, sexo, maturidade, acabamento) : tipA;
        }
        const qint64 registro = ++m_ids.registro;
        const int sequencia = ++m_companySequence[line.company - 1];
        const double pesoA = 110.0 + m_random.between(0, 700) / 10.0;
        const double pesoB = pesoA + m_random.between(-30, 30) / 10.0;
        if (stamped)
            m_registro.run(registro, lote, timeOfDay(day, 5 * 3600 + sequencia * 8), line.company, sequencia, pesoA, pesoB,
                           c.camaraA, c.camaraB, c.curral, tipA, tipB);
        else
            m_registro.run(registro, lote, dayText.constData(), line.company, sequencia, pesoA, pesoB, c.camaraA, c.camaraB,
                           c.curral, tipA, tipB);
        for (int e = 0; e < c.eventCount; ++e) {
            const Event &ev = c.events[e];
            const int seconds = std::min(86399, 5 * 3600 + sequencia * 8 + point(ev.point).ordem * 120);
            const QDateTime when(day, QTime(0, 0).addSecs(seconds));
            m_historico.run(++m_ids.historico, registro, ev.point, ev.banda, ev.anterior, ev.atual, ev.motivo, when);
        }
    }

    sqlite3 *m_db;
    DemoOptions m_options;
    Random m_random;
    Planner m_planner;
    PlantStatement m_ordem, m_lote, m_curral, m_tipificacao, m_registro, m_historico;
    const char *m_spikePoint = nullptr;  // the counted control point the spike downgrades at
    // Counters are raised before use, so ids start at 1 and the tables must be empty. They run on
    // through the whole fill: more history leaves a day's drawn values alone but shifts its ids.
    struct {
        qint64 ordem = 0, lote = 0, curral = 0, tipificacao = 0, registro = 0, historico = 0;
    } m_ids;
    std::array<int, std::size(Companies)> m_companySequence{};
};

// The folders of earlier runs over the same target that ended without cleaning up (killed, a
// power cut): a folder whose lock's owner is gone. A run still building holds its lock; a folder
// with no lock yet is left alone (its run may be about to take it).
void removeAbandonedBuilds(const QFileInfo &target)
{
    const QString pattern = QStringLiteral(".") + target.fileName() + QStringLiteral(".??????");
    const QFileInfoList folders = target.absoluteDir().entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QString lockPath = folder.filePath() + QStringLiteral("/lock");
        if (!QFileInfo::exists(lockPath))
            continue;
        QLockFile lock(lockPath);
        // Never stale by age: a heavy build holds its lock for minutes.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        QDir(folder.filePath()).removeRecursively();
    }
}

// Renames the finished file over the target in one step (a POSIX rename), so the target's name
// always names a whole database, the old one or the new. Without replaceExisting a file that
// appeared there meanwhile is left alone.
void moveIntoPlace(const QString &from, const QString &to, bool replaceExisting)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    int error = 0;
    if (replaceExisting) {
        if (std::rename(source.constData(), destination.constData()) == 0)
            return;
        error = errno;
    } else {
        if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
            return;
        error = errno;
        // A file system that cannot refuse to replace: the check before the build stands alone.
        if (error == EINVAL || error == ENOSYS) {
            if (QFileInfo::exists(to))
                error = EEXIST;
            else if (std::rename(source.constData(), destination.constData()) == 0)
                return;
            else
                error = errno;
        }
    }
    if (error == EEXIST)
        throw ModuleError(QStringLiteral("O arquivo %1 já existe; ele não foi alterado.").arg(to));
    throw ModuleError(
        QStringLiteral("Não foi possível mover o novo banco de dados da planta para %1: %2.").arg(to, qt_error_string(error)));
}

}  // namespace

QStringList DemoOptions::spikePoints()
{
    QStringList codes;
    for (const char *code : CountedPoints)
        codes << QString::fromLatin1(code);
    return codes;
}

DemoOptions DemoOptions::heavy()
{
    DemoOptions o;
    // The window is a single day of about 6000 carcasses on the main line, and the bulk of the
    // rows comes from the history before it.
    o.days = 1;
    o.lotsPerDay = 120;
    o.carcassesPerLot = 50;
    o.historyDays = 365;
    // Thirteen chamber origins: with the eight reason columns and TOTAL, the 22 header rows the
    // report keeps at most.
    o.extraDestinations = 5;
    return o;
}

QDate DemoOptions::lastDay() const
{
    // Without a valid end date the data ends today. As the date goes into each day's seed,
    // repeating the same rows on another day takes a fixed end date as well as the same seed.
    return endDate.isValid() ? endDate : QDate::currentDate();
}

void DemoData::fill(sqlite3 *db, const DemoOptions &options)
{
    // Expects created, empty tables and opens no transaction of its own; createFile puts one
    // around it. The Writer lives only for this call, so its prepared statements are gone before
    // the caller closes the connection.
    Writer writer(db, options);
    writer.writeReferenceData();
    writer.writeSecurity();
    writer.writeDays();
}

void DemoData::createFile(const QString &path, const DemoOptions &options, bool replaceExisting)
{
    if (QFileInfo::exists(path) && !replaceExisting)
        throw ModuleError(QStringLiteral("O arquivo %1 já existe; ele não foi alterado.").arg(path));

    // Built in a folder of its own beside the target, under a name no other run uses, and
    // renamed over the target when complete: a failure or an interruption never leaves a
    // half-written plant database under the real name, the old database stays readable until
    // the new one takes its place, and two runs at once never write into the same file.
    const QFileInfo target(path);
    removeAbandonedBuilds(target);
    QTemporaryDir folder(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!folder.isValid())
        throw ModuleError(
            QStringLiteral("Não foi possível criar o banco de dados da planta %1: %2.").arg(path, folder.errorString()));
    // Held while the run lasts: the folder of a run that was killed is swept by the next one.
    QLockFile running(folder.filePath(QStringLiteral("lock")));
    if (!running.lock())
        throw ModuleError(QStringLiteral("Não foi possível criar o banco de dados da planta %1: a pasta %2 não aceita arquivos.")
                              .arg(path, folder.path()));
    const QString building = folder.filePath(target.fileName());
    {
        PlantFile file(building, PlantFile::Mode::Create);
        sqlite3 *db = file.handle();
        // The file is discarded on any failure, so it needs no rollback journal.
        execPlantSql(db,
                     "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                     " PRAGMA cache_size = -65536");
        PlantTransaction transaction(db);
        PlantSchema::createTables(db);
        fill(db, options);
        PlantSchema::createIndexes(db);
        transaction.commit();
        execPlantSql(db, "ANALYZE");
        execPlantSql(db, "PRAGMA journal_mode = DELETE");
        file.close();
    }
    moveIntoPlace(building, path, replaceExisting);
}
