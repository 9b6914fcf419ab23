#include "platform/report/FontContextRules.h"

#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace {

constexpr quint32 tag(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8 | quint8(name[3]);
}

// Features a shaper applies only when a text asks for them (alternates, figure styles, small
// capitals, stylistic sets, vertical forms, ...). Any other feature of the Latin and default
// scripts counts as applied, the ones this list does not know included.
bool appliedOnRequest(quint32 feature)
{
    static const quint32 features[] = {
        tag("aalt"), tag("afrc"), tag("c2pc"), tag("c2sc"), tag("case"), tag("cpct"), tag("cpsp"), tag("cswh"), tag("dlig"),
        tag("dnom"), tag("expt"), tag("falt"), tag("frac"), tag("fwid"), tag("halt"), tag("hist"), tag("hkna"), tag("hlig"),
        tag("hngl"), tag("hojo"), tag("hwid"), tag("ital"), tag("jalt"), tag("jp04"), tag("jp78"), tag("jp83"), tag("jp90"),
        tag("lfbd"), tag("lnum"), tag("mgrk"), tag("nalt"), tag("nlck"), tag("numr"), tag("onum"), tag("opbd"), tag("ordn"),
        tag("ornm"), tag("palt"), tag("pcap"), tag("pkna"), tag("pnum"), tag("pwid"), tag("qwid"), tag("rtbd"), tag("ruby"),
        tag("salt"), tag("sinf"), tag("size"), tag("smcp"), tag("smpl"), tag("subs"), tag("sups"), tag("swsh"), tag("titl"),
        tag("tnum"), tag("trad"), tag("twid"), tag("unic"), tag("valt"), tag("vert"), tag("vhal"), tag("vkna"), tag("vkrn"),
        tag("vpal"), tag("vrt2"), tag("vrtr"), tag("zero")};
    if (std::find(std::begin(features), std::end(features), feature) != std::end(features))
        return true;
    // Stylistic sets ss01-ss20 and character variants cv01-cv99.
    const quint32 prefix = feature & 0xffff0000u;
    const auto digit = [](quint32 c) { return c >= '0' && c <= '9'; };
    return (prefix == (tag("ss00") & 0xffff0000u) || prefix == (tag("cv00") & 0xffff0000u)) && digit((feature >> 8) & 0xff)
        && digit(feature & 0xff);
}

// Big-endian reads from a font table. A read outside the table gives 0 and marks the reader
// broken, so a table that does not hold together is noticed once, at the end.
class TableReader {
public:
    explicit TableReader(const QByteArray &data) : m_data(data) {}
    quint16 u16(qint64 at)
    {
        if (at < 0 || at + 2 > m_data.size()) {
            m_broken = true;
            return 0;
        }
        return qFromBigEndian<quint16>(m_data.constData() + at);
    }
    quint32 u32(qint64 at)
    {
        if (at < 0 || at + 4 > m_data.size()) {
            m_broken = true;
            return 0;
        }
        return qFromBigEndian<quint32>(m_data.constData() + at);
    }
    void fail() { m_broken = true; }
    bool broken() const { return m_broken; }

private:
    const QByteArray &m_data;
    bool m_broken = false;
};

// The GSUB or GPOS lookups of one font and the glyphs they make contextual.
class LayoutReader {
public:
    LayoutReader(const QByteArray &table, bool positioning, std::vector<bool> &contextual)
        : r(table),
          m_positioning(positioning),
          m_contextual(contextual)
    {}

    // False when the table does not hold together or holds what this reading does not know.
    bool read()
    {
        if (r.u16(0) != 1)
            return false;
        // Feature variations swap lookups by the font's variation axes.
        if (r.u16(2) >= 1 && r.u32(10) != 0)
            return false;
        const qint64 scripts = r.u16(4);
        m_features = r.u16(6);
        m_lookups = r.u16(8);
        m_lookupCount = r.u16(m_lookups);
        m_wanted.assign(m_lookupCount, 0);
        const quint16 scriptCount = r.u16(scripts);
        for (quint16 s = 0; s < scriptCount && !r.broken(); ++s) {
            const quint32 script = r.u32(scripts + 2 + 6 * s);
            if (script == tag("latn") || script == tag("DFLT") || script == tag("dflt"))
                readScript(scripts + r.u16(scripts + 6 + 6 * s));
        }
        for (quint16 lookup = 0; lookup < m_lookupCount && !r.broken(); ++lookup) {
            if (m_wanted[lookup])
                readLookup(lookup, m_wanted[lookup] == kRandom);
        }
        return !r.broken() && m_known;
    }

private:
    static constexpr char kApplied = 1, kRandom = 2;

    void readScript(qint64 script)
    {
        const quint16 defaultLanguage = r.u16(script);
        if (defaultLanguage)
            readLanguage(script + defaultLanguage);
        const quint16 languages = r.u16(script + 2);
        for (quint16 l = 0; l < languages && !r.broken(); ++l)
            readLanguage(script + r.u16(script + 8 + 6 * l));
    }

    void readLanguage(qint64 language)
    {
        const quint16 required = r.u16(language + 2);
        if (required != 0xffff)
            readFeature(required, true);
        const quint16 count = r.u16(language + 4);
        for (quint16 k = 0; k < count && !r.broken(); ++k)
            readFeature(r.u16(language + 6 + 2 * k), false);
    }

    void readFeature(quint16 index, bool required)
    {
        if (index >= r.u16(m_features)) {
            r.fail();
            return;
        }
        const quint32 name = r.u32(m_features + 2 + 6 * index);
        if (!required && appliedOnRequest(name))
            return;
        const qint64 feature = m_features + r.u16(m_features + 6 + 6 * index);
        const quint16 count = r.u16(feature + 2);
        for (quint16 k = 0; k < count && !r.broken(); ++k) {
            const quint16 lookup = r.u16(feature + 4 + 2 * k);
            if (lookup >= m_lookupCount) {
                r.fail();
                return;
            }
            // Random alternates change from one glyph to the next: contextual whatever they are.
            m_wanted[lookup] = std::max(m_wanted[lookup], name == tag("rand") ? kRandom : kApplied);
        }
    }

    void readLookup(quint16 index, bool random)
    {
        const qint64 lookup = m_lookups + r.u16(m_lookups + 2 + 2 * index);
        const quint16 type = r.u16(lookup);
        const quint16 extension = m_positioning ? 9 : 7;
        const quint16 subtables = r.u16(lookup + 4);
        for (quint16 k = 0; k < subtables && !r.broken(); ++k) {
            qint64 subtable = lookup + r.u16(lookup + 6 + 2 * k);
            quint16 kind = type;
            if (type == extension) {
                kind = r.u16(subtable + 2);
                subtable += r.u32(subtable + 4);
                if (kind == extension) {
                    m_known = false;
                    return;
                }
            }
            readSubtable(subtable, kind, random);
        }
    }

    void readSubtable(qint64 subtable, quint16 kind, bool random)
    {
        const quint16 format = r.u16(subtable);
        const auto firstCoverage = [&] { flagCoverage(subtable + r.u16(subtable + 2)); };
        // Contextual and chained contextual rules: the first glyph of the input sequence.
        const auto contextCoverage = [&](bool chained) {
            if (format == 1 || format == 2)
                firstCoverage();
            else if (format == 3 && !chained)
                flagCoverage(subtable + r.u16(subtable + 6));
            else if (format == 3) {
                const quint16 backtrack = r.u16(subtable + 2);
                flagCoverage(subtable + r.u16(subtable + 6 + 2 * backtrack));
            } else
                m_known = false;
        };
        if (!m_positioning) {
            switch (kind) {
            case 1:  // single, multiple and alternate substitutions look at one glyph
            case 2:
            case 3:
                if (random)
                    firstCoverage();
                return;
            case 4:  // ligatures
            case 8:  // reverse chained contexts
                firstCoverage();
                return;
            case 5:
            case 6:
                contextCoverage(kind == 6);
                return;
            }
        } else {
            switch (kind) {
            case 1:  // single adjustments look at one glyph
                if (random)
                    firstCoverage();
                return;
            case 2:  // pairs: a second glyph that is moved or widened takes no part in the next pair
                if (r.u16(subtable + 6) != 0 || random)
                    firstCoverage();
                return;
            case 3:  // cursive attachment
            case 4:  // marks (the first coverage holds them)
            case 5:
            case 6:
                firstCoverage();
                return;
            case 7:
            case 8:
                contextCoverage(kind == 8);
                return;
            }
        }
        m_known = false;
    }

    void flagCoverage(qint64 coverage)
    {
        const quint16 format = r.u16(coverage);
        const quint16 count = r.u16(coverage + 2);
        if (format == 1) {
            for (quint16 i = 0; i < count && !r.broken(); ++i)
                m_contextual[r.u16(coverage + 4 + 2 * i)] = true;
        } else if (format == 2) {
            for (quint16 i = 0; i < count && !r.broken(); ++i) {
                const quint16 first = r.u16(coverage + 4 + 6 * i);
                const quint16 last = r.u16(coverage + 6 + 6 * i);
                if (last < first)
                    r.fail();
                for (quint32 glyph = first; glyph <= last && !r.broken(); ++glyph)
                    m_contextual[glyph] = true;
            }
        } else {
            r.fail();
        }
    }

    TableReader r;
    bool m_positioning;
    std::vector<bool> &m_contextual;
    qint64 m_features = 0;
    qint64 m_lookups = 0;
    quint16 m_lookupCount = 0;
    std::vector<char> m_wanted;  // by lookup: kApplied, kRandom or 0
    bool m_known = true;
};

// Whether a GPOS table has a kerning feature, for any script.
bool hasKerningFeature(const QByteArray &gpos)
{
    TableReader r(gpos);
    const qint64 features = r.u16(6);
    const quint16 count = r.u16(features);
    for (quint16 f = 0; f < count && !r.broken(); ++f) {
        if (r.u32(features + 2 + 6 * f) == tag("kern"))
            return true;
    }
    return false;
}

}  // namespace

FontContextRules::FontContextRules(const QRawFont &font) : m_contextual(0x10000, false)
{
    // Not an OpenType font, or one laid out by Apple's tables, which come before GSUB and GPOS.
    if (!font.isValid() || font.fontTable("cmap").isEmpty() || !font.fontTable("morx").isEmpty()
        || !font.fontTable("mort").isEmpty() || !font.fontTable("kerx").isEmpty()) {
        m_understood = false;
        return;
    }
    readMarks(font.fontTable("GDEF"));
    readLayout(font.fontTable("GSUB"), false);
    const QByteArray gpos = font.fontTable("GPOS");
    readLayout(gpos, true);
    // The old kerning table counts only for a font whose GPOS has no kerning of its own.
    const QByteArray kern = font.fontTable("kern");
    if (m_understood && !kern.isEmpty() && !hasKerningFeature(gpos))
        readKerning(kern);
}

void FontContextRules::readMarks(const QByteArray &gdef)
{
    if (gdef.isEmpty())
        return;
    TableReader r(gdef);
    const quint16 classes = r.u16(4);
    if (classes) {
        constexpr quint16 kMark = 3;
        const quint16 format = r.u16(classes);
        if (format == 1) {
            const quint16 first = r.u16(classes + 2);
            const quint16 count = r.u16(classes + 4);
            for (quint32 i = 0; i < count && !r.broken(); ++i) {
                if (r.u16(classes + 6 + 2 * i) == kMark && first + i < m_contextual.size())
                    m_contextual[first + i] = true;
            }
        } else if (format == 2) {
            const quint16 count = r.u16(classes + 2);
            for (quint16 i = 0; i < count && !r.broken(); ++i) {
                const quint16 first = r.u16(classes + 4 + 6 * i);
                const quint16 last = r.u16(classes + 6 + 6 * i);
                if (last < first)
                    r.fail();
                if (r.u16(classes + 8 + 6 * i) == kMark) {
                    for (quint32 glyph = first; glyph <= last; ++glyph)
                        m_contextual[glyph] = true;
                }
            }
        } else {
            r.fail();
        }
    }
    if (r.broken())
        m_understood = false;
}

void FontContextRules::readLayout(const QByteArray &table, bool positioning)
{
    if (table.isEmpty() || !m_understood)
        return;
    LayoutReader reader(table, positioning, m_contextual);
    if (!reader.read())
        m_understood = false;
}

void FontContextRules::readKerning(const QByteArray &kern)
{
    // Pairs only: horizontal subtables of pairs (format 0) or of classes of pairs (format 2),
    // neither across the line nor minimum values.
    TableReader r(kern);
    if (r.u16(0) == 0) {
        const quint16 count = r.u16(2);
        qint64 at = 4;
        for (quint16 k = 0; k < count && !r.broken() && m_understood; ++k) {
            const quint16 length = r.u16(at + 2);
            const quint16 coverage = r.u16(at + 4);
            const quint16 format = coverage >> 8;
            if ((format != 0 && format != 2) || (coverage & 0xff) != 0x01 || length < 6)
                m_understood = false;
            at += length;
        }
    } else if (r.u32(0) == 0x00010000u) {
        const quint32 count = r.u32(4);
        qint64 at = 8;
        for (quint32 k = 0; k < count && !r.broken() && m_understood; ++k) {
            const quint32 length = r.u32(at);
            const quint16 coverage = r.u16(at + 4);
            const quint16 format = coverage & 0xff;
            if ((format != 0 && format != 2) || (coverage & 0xff00) != 0 || length < 8)
                m_understood = false;
            at += length;
        }
    } else {
        m_understood = false;
    }
    if (r.broken())
        m_understood = false;
}
