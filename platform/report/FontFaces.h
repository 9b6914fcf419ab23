#pragma once
// The font files Qt draws a report's texts from, opened once per output job: the shaper shapes
// from them (HarfBuzz) and the PDF writer embeds them (cairo), so both use the very file Qt
// draws on screen and paper.
//
// Qt finds its fonts through fontconfig; the file is looked up there by the family and style Qt
// chose, and its names are checked, since glyph numbers only hold within one file. A font Qt did
// not take from a file fontconfig knows (one an application loaded from memory) has no face.
//
// The faces live in a FreeType library of their own, which a face handed on (hold) keeps alive
// until it is released: a host that unloads the module is left with no library nobody can free.

#include <QHash>
#include <QString>
#include <memory>

class QRawFont;
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_face_t;

class FontFaces {
public:
    struct Face {
        FT_FaceRec_ *freeType = nullptr;
        hb_face_t *harfBuzz = nullptr;  // the same face's tables, for shaping
    };

    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces &) = delete;
    FontFaces &operator=(const FontFaces &) = delete;

    // The face of the file `font` comes from, valid while this lives; null members when there is
    // none.
    Face find(const QRawFont &font);

    // A hold on one of these faces beyond this object's life (cairo keeps faces in its caches):
    // the face and its FreeType library stay until release().
    void *hold(FT_FaceRec_ *face);
    static void release(void *held);

private:
    std::shared_ptr<FT_LibraryRec_> m_library;  // the faces' own, shared with their holds
    QHash<QString, Face> m_faces;  // by family and style; a null face once a look-up failed
};
