// sdl_painter.cpp: rectangles, pictures and cached text, blitted in software.
#include "toolkit/sdl/sdl_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tk {

namespace {

// Enough for every caption of the window many times over; past it, start afresh.
constexpr std::size_t kMaxTexts = 256;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "quandrel: %s: %s\n", what, SDL_GetError());
    std::exit(1);
}

SDL_Surface* decode(const Bitmap& bitmap, Uint32 format) {
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bitmap.bmp.data(), static_cast<int>(bitmap.bmp.size())), 1);
    if (!loaded) fail("cannot decode a picture");
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
    SDL_FreeSurface(loaded);
    if (!converted) fail("cannot convert a picture");
    // Pictures are opaque, whatever the file says about alpha.
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    return converted;
}

// The source pixels that one destination pixel covers, each with the share of it that it covers.
struct Tap {
    int index;
    float weight;
};

std::vector<std::vector<Tap>> areaTaps(int from, int to) {
    // Counted in 1/to of a source pixel the arithmetic is exact: destination i spans
    // [i*from, (i+1)*from) and source j spans [j*to, (j+1)*to).
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        long lo = static_cast<long>(i) * from;
        long hi = lo + from;
        for (long j = lo / to; j < from && j * to < hi; ++j) {
            long overlap = std::min(hi, (j + 1) * to) - std::max(lo, j * to);
            if (overlap > 0)
                taps[static_cast<std::size_t>(i)].push_back(
                    {static_cast<int>(j), static_cast<float>(overlap) / static_cast<float>(from)});
        }
    }
    return taps;
}

// A box filter: each destination pixel is the mean of the source area under it, so the small
// count-down squares keep the colour of their picture instead of a few sampled pixels.
SDL_Surface* areaScale(SDL_Surface* src, int w, int h) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!dst) fail("cannot scale a picture");
    auto across = areaTaps(src->w, w);
    auto down = areaTaps(src->h, h);
    // One pass across into rows of floating red, green and blue, one pass down into the destination.
    auto width = static_cast<std::size_t>(w);
    std::vector<float> rows(static_cast<std::size_t>(src->h) * width * 3);
    auto cell = [&](int y, int x) {
        return &rows[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3];
    };
    for (int y = 0; y < src->h; ++y) {
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < w; ++x) {
            float* out = cell(y, x);
            for (const Tap& t : across[static_cast<std::size_t>(x)]) {
                Uint32 p = in[t.index];
                out[0] += t.weight * static_cast<float>((p >> 16) & 0xFF);
                out[1] += t.weight * static_cast<float>((p >> 8) & 0xFF);
                out[2] += t.weight * static_cast<float>(p & 0xFF);
            }
        }
    }
    auto channel = [](float v) { return static_cast<Uint32>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0;
            for (const Tap& t : down[static_cast<std::size_t>(y)]) {
                const float* in = cell(t.index, x);
                r += t.weight * in[0];
                g += t.weight * in[1];
                b += t.weight * in[2];
            }
            out[x] = channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return dst;
}

// Bytes in the UTF-8 sequence that starts with this byte.
int sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int measure(TTF_Font* font, std::string_view text) {
    int w = 0;
    if (!text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &w, nullptr) != 0) return 0;
    return w;
}

}  // namespace

// ---- Frame and rectangles

void SdlPainter::begin(SDL_Surface* target) {
    target_ = target;
    if (target->format->format != format_) {
        // Pictures are kept in the window's own format, so a blit is a copy.
        pictures_.clear();
        format_ = target->format->format;
    }
}

void SdlPainter::setClip(Rect r) {
    clip_ = r;
    SDL_Rect clip{r.x, r.y, r.w, r.h};
    SDL_SetClipRect(target_, &clip);
}

Uint32 SdlPainter::map(Color c) const { return SDL_MapRGB(target_->format, red(c), green(c), blue(c)); }

void SdlPainter::fillRect(Rect r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_FillRect(target_, &rect, map(c));
}

void SdlPainter::drawDottedRect(Rect r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    Uint32 pixel = map(c);
    // A checkerboard laid over the edges, so the corners agree whatever the size.
    auto dot = [&](int dx, int dy) {
        if ((dx + dy) % 2 != 0) return;
        SDL_Rect p{r.x + dx, r.y + dy, 1, 1};
        SDL_FillRect(target_, &p, pixel);
    };
    for (int dx = 0; dx < r.w; ++dx) {
        dot(dx, 0);
        if (r.h > 1) dot(dx, r.h - 1);
    }
    for (int dy = 1; dy + 1 < r.h; ++dy) {
        dot(0, dy);
        if (r.w > 1) dot(r.w - 1, dy);
    }
}

// ---- Pictures

SdlPainter::PictureEntry& SdlPainter::decoded(const Picture& picture) {
    auto [it, added] = pictures_.try_emplace(picture.get());
    if (added) {
        it->second.keep = picture;
        it->second.surface.reset(decode(*picture, format_));
    }
    return it->second;
}

SDL_Surface* SdlPainter::scaled(PictureEntry& entry, const Bitmap& bitmap, int w, int h) {
    for (const Scaled& s : entry.scaled) {
        if (s.w == w && s.h == h) return s.surface.get();
    }
    Surface source(decode(bitmap, SDL_PIXELFORMAT_XRGB8888));
    Surface resized(areaScale(source.get(), w, h));
    Surface converted(SDL_ConvertSurfaceFormat(resized.get(), format_, 0));
    if (!converted) fail("cannot convert a picture");
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    entry.scaled.push_back({w, h, std::move(converted)});
    return entry.scaled.back().surface.get();
}

void SdlPainter::drawPicture(const Picture& picture, Rect r, bool stretch) {
    if (!picture || r.w <= 0 || r.h <= 0) return;
    PictureEntry& entry = decoded(picture);
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    if (stretch) {
        SDL_BlitSurface(scaled(entry, *picture, r.w, r.h), nullptr, target_, &dst);
    } else {
        SDL_Surface* s = entry.surface.get();
        SDL_Rect src{0, 0, std::min(s->w, r.w), std::min(s->h, r.h)};
        SDL_BlitSurface(s, &src, target_, &dst);
    }
}

// ---- Text

std::size_t SdlPainter::TextHash::operator()(const TextKeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= std::hash<float>{}(k.font.points) + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h ^ (std::size_t{k.color} << 1 | (k.font.bold ? 1u : 0u));
}

SdlPainter::TextEntry& SdlPainter::rendered(std::string_view text, Font font, Color c) {
    auto it = texts_.find(TextKeyView{text, font, c});
    if (it != texts_.end()) return it->second;
    if (texts_.size() >= kMaxTexts) texts_.clear();
    std::string s(text);
    SDL_Color colour{red(c), green(c), blue(c), 255};
    TextEntry entry;
    // Null for a caption with no visible width; it is kept too, so it is not tried every frame.
    entry.surface.reset(TTF_RenderUTF8_Blended(fonts_.get(font), s.c_str(), colour));
    if (entry.surface) SDL_SetSurfaceBlendMode(entry.surface.get(), SDL_BLENDMODE_BLEND);
    return texts_.emplace(TextKey{std::move(s), font, c}, std::move(entry)).first->second;
}

void SdlPainter::drawText(std::string_view text, Font font, Color c, Rect r, Align align, bool vcenter, int underline) {
    if (text.empty() || r.w <= 0 || r.h <= 0) return;
    TextEntry& t = rendered(text, font, c);
    if (!t.surface) return;
    TTF_Font* ttf = fonts_.get(font);
    int w = t.surface->w;
    int h = TTF_FontHeight(ttf);
    int x = align == Align::Left ? r.x : align == Align::Center ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    int y = vcenter ? r.y + (r.h - h) / 2 : r.y;

    // Within its own box, and within the frame's clip.
    Rect box = r.intersected(clip_);
    SDL_Rect clip{box.x, box.y, box.w, box.h};
    SDL_SetClipRect(target_, &clip);
    SDL_Rect dst{x, y, 0, 0};
    SDL_BlitSurface(t.surface.get(), nullptr, target_, &dst);
    if (underline >= 0 && static_cast<std::size_t>(underline) < text.size()) {
        if (t.underline != underline) {
            auto at = static_cast<std::size_t>(underline);
            std::size_t end = at + static_cast<std::size_t>(sequenceLength(static_cast<unsigned char>(text[at])));
            t.underlineX = measure(ttf, text.substr(0, at));
            t.underlineW = measure(ttf, text.substr(0, end)) - t.underlineX;
            t.underline = underline;
        }
        SDL_Rect line{x + t.underlineX, y + std::min(TTF_FontAscent(ttf) + 1, h - 1), t.underlineW, 1};
        SDL_FillRect(target_, &line, map(c));
    }
    setClip(clip_);
}

int SdlPainter::textWidth(std::string_view text, Font font) {
    auto it = widths_.find(TextKeyView{text, font, 0});
    if (it != widths_.end()) return it->second;
    if (widths_.size() >= kMaxTexts) widths_.clear();
    int w = measure(fonts_.get(font), text);
    widths_.emplace(TextKey{std::string(text), font, 0}, w);
    return w;
}

int SdlPainter::textHeight(Font font) { return TTF_FontHeight(fonts_.get(font)); }

}  // namespace tk
