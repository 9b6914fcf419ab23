#include "platform/report/FontFaces.h"

#include <QRawFont>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace {

// A face and its library kept for someone beyond the faces' own life.
struct Hold {
    FT_Face face;
    std::shared_ptr<FT_LibraryRec_> library;
};

FT_Face openFace(FT_Library library, const QString &family, const QString &style)
{
    if (!library)
        return nullptr;
    FT_Face face = nullptr;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) != 0)
            face = nullptr;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (face && (QString::fromUtf8(face->family_name) != family || QString::fromUtf8(face->style_name) != style)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    return face;
}

}  // namespace

FontFaces::FontFaces()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library.reset(library, FT_Done_FreeType);
}

FontFaces::~FontFaces()
{
    for (const Face &face : std::as_const(m_faces)) {
        if (face.harfBuzz)
            hb_face_destroy(face.harfBuzz);
        if (face.freeType)
            FT_Done_Face(face.freeType);
    }
    // Faces still held keep the library until they are released.
}

void *FontFaces::hold(FT_FaceRec_ *face)
{
    FT_Reference_Face(face);
    return new Hold{face, m_library};
}

void FontFaces::release(void *held)
{
    const auto *hold = static_cast<Hold *>(held);
    FT_Done_Face(hold->face);
    delete hold;
}

FontFaces::Face FontFaces::find(const QRawFont &font)
{
    const QString family = font.familyName();
    const QString style = font.styleName();
    const QString key = family + QChar(0x1f) + style;
    auto it = m_faces.constFind(key);
    if (it == m_faces.constEnd()) {
        Face face;
        face.freeType = openFace(m_library.get(), family, style);
        // HarfBuzz reads the tables through FreeType and keeps a reference to the face.
        if (face.freeType)
            face.harfBuzz = hb_ft_face_create_referenced(face.freeType);
        it = m_faces.insert(key, face);
    }
    return it.value();
}
