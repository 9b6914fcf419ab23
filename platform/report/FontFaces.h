#pragma once
// The font files Qt draws a report's texts from, opened once per output job: the shaper shapes
// from them (HarfBuzz) and the PDF writer embeds them (cairo), so both use the very file Qt
// draws on screen and paper.
//
// Qt finds its fonts through fontconfig; the file is looked up there by the family and style Qt
// chose, and its names are checked, since glyph numbers only hold within one file. A font Qt did
// not take from a file fontconfig knows (one an application loaded from memory) has no face.

#include <QHash>
#include <QString>

class QRawFont;
struct FT_FaceRec_;
struct hb_face_t;

class FontFaces {
public:
    struct Face {
        FT_FaceRec_ *freeType = nullptr;
        hb_face_t *harfBuzz = nullptr;  // the same face's tables, for shaping
    };

    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces &) = delete;
    FontFaces &operator=(const FontFaces &) = delete;

    // The face of the file `font` comes from, valid while this lives; null members when there is
    // none.
    Face find(const QRawFont &font);

private:
    QHash<QString, Face> m_faces;  // by family and style; a null face once a look-up failed
};
