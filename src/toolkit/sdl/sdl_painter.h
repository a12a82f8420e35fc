// sdl_painter.h: the toolkit's drawing primitives as software blits into an SDL surface.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/painter.h"
#include "toolkit/sdl/fonts.h"

namespace tk {

// Long-lived: decoded pictures, scaled pictures and rendered text are kept from frame to frame.
class SdlPainter : public Painter {
public:
    explicit SdlPainter(Fonts& fonts) : fonts_(fonts) {}

    // The surface this frame paints on.
    void begin(SDL_Surface* target);

    void setClip(Rect r) override;
    void fillRect(Rect r, Color c) override;
    void drawPicture(const Picture& picture, Rect r, bool stretch) override;
    void drawText(std::string_view text, Font font, Color c, Rect r, Align align, bool vcenter, int underline) override;
    void drawDottedRect(Rect r, Color c) override;
    int textWidth(std::string_view text, Font font) override;
    int textHeight(Font font) override;

private:
    Rect clip_;

    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

    struct Scaled {
        int w;
        int h;
        Surface surface;
    };
    struct PictureEntry {
        Picture keep;  // holds the handle, so its address is never reused for another picture
        Surface surface;
        std::vector<Scaled> scaled;
    };

    struct TextKey {
        std::string text;
        Font font;
        Color color;
    };
    struct TextKeyView {
        std::string_view text;
        Font font;
        Color color;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& k) const;
        std::size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.font, k.color}); }
    };
    struct TextEqual {
        using is_transparent = void;
        static TextKeyView view(const TextKey& k) { return {k.text, k.font, k.color}; }
        static TextKeyView view(const TextKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            TextKeyView x = view(a), y = view(b);
            return x.text == y.text && x.font == y.font && x.color == y.color;
        }
    };
    struct TextEntry {
        Surface surface;
        int underline = -1;  // the character index that underlineX and underlineW measure
        int underlineX = 0;
        int underlineW = 0;
    };

    PictureEntry& decoded(const Picture& picture);
    SDL_Surface* scaled(PictureEntry& entry, const Bitmap& bitmap, int w, int h);
    TextEntry& rendered(std::string_view text, Font font, Color c);
    Uint32 map(Color c) const;

    Fonts& fonts_;
    SDL_Surface* target_ = nullptr;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    std::unordered_map<const Bitmap*, PictureEntry> pictures_;
    std::unordered_map<TextKey, TextEntry, TextHash, TextEqual> texts_;
    std::unordered_map<TextKey, int, TextHash, TextEqual> widths_;  // keyed with colour 0
};

}  // namespace tk
