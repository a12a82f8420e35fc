// fonts.cpp: Arial through fontconfig, each size and weight opened once.
#include "toolkit/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tk {

namespace {

[[noreturn]] void noFont(const char* what, const char* detail) {
    std::fprintf(stderr, "quandrel: %s: %s\n", what, detail);
    std::exit(1);
}

}  // namespace

// A point is 1/72 inch, so 10 points give 13.33 and round to 13 pixels.
int fontPixels(float points) { return static_cast<int>(std::lround(points * 96.0f / 72.0f)); }

Fonts::Fonts() {
    for (bool bold : {false, true}) spare_[bold] = open(bold, fontPixels(Font{}.points));
}

Fonts::~Fonts() {
    for (TTF_Font* font : spare_) {
        // A slot is null once get() has moved its font into open_, so each font is closed exactly
        // once.
        if (font) TTF_CloseFont(font);
    }
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    // Nothing else here uses fontconfig, and a leak checker counts its tables otherwise.
    if (fontconfigStarted_) FcFini();
}

const Fonts::File& Fonts::file(bool bold) {
    File& f = files_[bold ? 1 : 0];
    // A filled path marks a weight already looked up, so fontconfig is asked once for each.
    if (!f.path.empty()) return f;
    const char* name = bold ? "Arial:bold" : "Arial";
    if (!fontconfigStarted_ && !FcInit()) noFont("fontconfig", "cannot initialise");
    fontconfigStarted_ = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) noFont(name, "fontconfig cannot parse the name");
    // Both substitutions must come before the match: they apply the user's configuration and fill
    // in what the name leaves out.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the pattern is destroyed.
        f.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &f.index);
        // Kept if the match states no weight, so a bold request is then emboldened.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        f.embolden = bold && weight < FC_WEIGHT_BOLD;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (f.path.empty()) noFont(name, "fontconfig finds no font file");
    return f;
}

TTF_Font* Fonts::open(bool bold, int pixels) {
    const File& f = file(bold);
    // The index picks the face in a file that holds several.
    TTF_Font* opened = TTF_OpenFontIndex(f.path.c_str(), pixels, f.index);
    if (!opened) noFont(f.path.c_str(), TTF_GetError());
    if (f.embolden) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    return opened;
}

TTF_Font* Fonts::get(Font font) {
    // Keyed by pixels, not points: sizes that round alike share one font.
    std::pair key{fontPixels(font.points), font.bold};
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    // Emptying the slot hands ownership to open_; a second size of this weight finds null and
    // opens the file again.
    TTF_Font* opened = std::exchange(spare_[font.bold], nullptr);
    if (!opened || TTF_SetFontSize(opened, key.first) != 0) {
        if (opened) TTF_CloseFont(opened);
        opened = open(font.bold, key.first);
    }
    open_.emplace(key, opened);
    return opened;
}

}  // namespace tk
