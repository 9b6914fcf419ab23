#pragma once
// Which glyphs of a font are laid out by more than themselves and their neighbour, read from the
// font's OpenType layout tables (GSUB, GPOS, GDEF, kern).
//
// A plain text can be put together from each character's glyph and each pair's kerning only
// where shaping it whole gives the same: no ligature, no contextual substitution or positioning,
// no mark attached to its base, no pair adjustment that moves its second glyph (which then takes
// no part in the next pair). The glyphs that start such a rule, in the features a shaper applies
// by default to Latin and common texts, are the contextual ones; a text that has one is shaped
// whole. A font whose tables cannot be read, or use rules this reading does not know (Apple's
// layout tables, variations of its features), composes nothing.
//
// The tables are outside input: every offset is checked, and a table that does not hold
// together makes the font compose nothing.

#include <QRawFont>
#include <vector>

class FontContextRules {
public:
    explicit FontContextRules(const QRawFont &font);

    // False: no text of the font is composed.
    bool understood() const { return m_understood; }
    bool isContextual(quint32 glyph) const { return glyph >= m_contextual.size() || m_contextual[glyph]; }

private:
    void readMarks(const QByteArray &gdef);
    void readLayout(const QByteArray &table, bool positioning);
    void readKerning(const QByteArray &kern);

    bool m_understood = true;
    std::vector<bool> m_contextual;  // by glyph
};
