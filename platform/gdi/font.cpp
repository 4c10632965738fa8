#include "platform/gdi/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/gdi/font_face.h"
#include "platform/kernel/errors.h"

namespace platform {

struct FontFace {
    FT_Face face = nullptr;
    std::string file;
    FT_UInt pixels = 0;
    int ascent = 0;
    int cellHeight = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    // Faces that lend characters this one lacks, by file, at the same size (null: unusable).
    std::map<std::string, FT_Face> lenders;

    ~FontFace();
};

namespace {

// FreeType objects are not safe to share between threads; every use goes through this lock.
std::mutex& freetypeLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// The faces to try, nearest first, when the one asked for is not installed.
const char* const sansFallbacks[] = {"Tahoma", "DejaVu Sans Condensed", "Liberation Sans", "DejaVu Sans"};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct FaceFile {
    std::string path;
    int index = 0;
};

// Asks fontconfig for `family`; succeeds only when the match really is that family (fontconfig
// always answers with something). `anyFamily` takes whatever it answers.
bool matchFamily(const std::string& family, LONG weight, bool italic, bool anyFamily, FaceFile& out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    int w = weight <= 0 ? FW_NORMAL : static_cast<int>(std::min<LONG>(weight, 1000));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(w));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = anyFamily;
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        found = lower(reinterpret_cast<const char*>(name)) == lower(family);
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
    } else {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

std::string narrowFaceName(const WCHAR* name) {
    std::string s;
    for (int i = 0; i < LF_FACESIZE && name[i]; ++i) s.push_back(name[i] < 0x80 ? static_cast<char>(name[i]) : '?');
    return s;
}

// Resolves a description to a font file; answers are kept, since fontconfig is slow to ask.
bool resolveFace(const LOGFONTW& d, FaceFile& out) {
    static std::map<std::tuple<std::string, LONG, bool>, FaceFile> known;
    std::string asked = narrowFaceName(d.lfFaceName);
    bool italic = d.lfItalic != 0;
    auto key = std::make_tuple(lower(asked), d.lfWeight, italic);
    if (auto it = known.find(key); it != known.end()) {
        out = it->second;
        return true;
    }
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);  // fontconfig keeps its configuration until it is told to let go
        return true;
    }();
    if (!ready) return false;
    bool found = !asked.empty() && matchFamily(asked, d.lfWeight, italic, false, out);
    for (const char* fallback : sansFallbacks) {
        if (found) break;
        found = matchFamily(fallback, d.lfWeight, italic, false, out);
    }
    if (!found) found = matchFamily("sans-serif", d.lfWeight, italic, true, out);
    if (found) known[key] = out;
    return found;
}

int ceil26_6(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

// The face file fontconfig finds nearest to `family` that has `ch`; false when no installed
// face has it. Answers are kept per family and character.
bool lenderFile(const std::string& family, char32_t ch, FaceFile& out) {
    static std::map<std::pair<std::string, char32_t>, std::optional<FaceFile>> known;
    auto key = std::make_pair(family, ch);
    if (auto it = known.find(key); it != known.end()) {
        if (it->second) out = *it->second;
        return it->second.has_value();
    }
    std::optional<FaceFile> found;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(ch));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Nearest first; the first one that really has the character lends it.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, static_cast<FcChar32>(ch)) ||
            FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        found = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    known[key] = found;
    if (found) out = *found;
    return found.has_value();
}

// The face that draws `ch` for `face`: the face itself when it has the character, else the
// nearest installed face that has it, loaded at the same size; the face itself (and its
// missing-character box) when none has it. Called with the FreeType lock held.
FT_Face faceDrawing(FontFace& face, char32_t ch) {
    if (FT_Get_Char_Index(face.face, ch) != 0) return face.face;
    FaceFile file;
    if (!lenderFile(face.face->family_name ? face.face->family_name : "", ch, file)) return face.face;
    auto [it, fresh] = face.lenders.try_emplace(file.path + "#" + std::to_string(file.index), nullptr);
    if (fresh) {
        FT_Face lender = nullptr;
        if (FT_New_Face(library(), file.path.c_str(), file.index, &lender) == 0) {
            if (FT_Set_Pixel_Sizes(lender, 0, face.pixels) == 0) {
                it->second = lender;
            } else {
                FT_Done_Face(lender);
            }
        }
    }
    return it->second && FT_Get_Char_Index(it->second, ch) != 0 ? it->second : face.face;
}

}  // namespace

FontFace::~FontFace() {
    std::lock_guard guard(freetypeLock());
    for (auto& [where, lender] : lenders) {
        if (lender) FT_Done_Face(lender);
    }
    if (face) FT_Done_Face(face);
}

std::shared_ptr<FontObject> createFontObject(const LOGFONTW& d) {
    std::lock_guard guard(freetypeLock());
    FaceFile file;
    if (!library() || !resolveFace(d, file)) return nullptr;
    auto face = std::make_shared<FontFace>();
    if (FT_New_Face(library(), file.path.c_str(), file.index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    face->file = file.path;
    FT_Face f = face->face;
    FT_UInt pixels = 12;
    if (d.lfHeight < 0) {
        pixels = static_cast<FT_UInt>(-d.lfHeight);
    } else if (d.lfHeight > 0) {
        // A positive height is the whole cell: scale the em so that ascent + descent fit it.
        double cellUnits = static_cast<double>(f->ascender - f->descender);
        double em = cellUnits > 0 ? d.lfHeight * f->units_per_EM / cellUnits : d.lfHeight;
        pixels = static_cast<FT_UInt>(std::max(1.0, em + 0.5));
    }
    face->pixels = std::max<FT_UInt>(pixels, 1);
    if (FT_Set_Pixel_Sizes(f, 0, face->pixels) != 0) return nullptr;
    face->ascent = ceil26_6(f->size->metrics.ascender);
    face->cellHeight = face->ascent + ceil26_6(-f->size->metrics.descender);
    auto object = std::make_shared<FontObject>();
    object->face = face;
    object->underline = d.lfUnderline != 0;
    return object;
}

int fontAscent(const FontFace& face) { return face.ascent; }
int fontCellHeight(const FontFace& face) { return face.cellHeight; }
const char* fontFile(const FontFace& face) { return face.file.c_str(); }

const Glyph& fontGlyph(FontFace& face, char32_t ch) {
    std::lock_guard guard(freetypeLock());
    auto [it, fresh] = face.glyphs.try_emplace(ch);
    Glyph& g = it->second;
    if (!fresh || ch < 0x20) return g;  // control characters take no room
    FT_Face drawing = faceDrawing(face, ch);
    if (FT_Load_Char(drawing, ch, FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    FT_GlyphSlot slot = drawing->glyph;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy_n(row, g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
    }
    return g;
}

}  // namespace platform

HFONT CreateFontIndirectW(const LOGFONTW* description) {
    if (!description) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto font = platform::createFontObject(*description);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HFONT>(platform::addGdiObject(font));
}
