// painter.h: the drawing primitives that controls paint themselves with.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/picture.h"

namespace tk {

// 24-bit colour in COLORREF order: red in the low byte, blue in the high byte.
using Color = std::uint32_t;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color{r} | Color{g} << 8 | Color{b} << 16;
}
constexpr std::uint8_t red(Color c) { return c & 0xFF; }
constexpr std::uint8_t green(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blue(Color c) { return (c >> 16) & 0xFF; }

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool empty() const { return w <= 0 || h <= 0; }
    Rect intersected(const Rect& o) const {
        int left = x > o.x ? x : o.x;
        int top = y > o.y ? y : o.y;
        int right = x + w < o.x + o.w ? x + w : o.x + o.w;
        int bottom = y + h < o.y + o.h ? y + h : o.y + o.h;
        return right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
    }
    // The smallest rectangle that holds both; an empty one holds nothing.
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int left = x < o.x ? x : o.x;
        int top = y < o.y ? y : o.y;
        int right = x + w > o.x + o.w ? x + w : o.x + o.w;
        int bottom = y + h > o.y + o.h ? y + h : o.y + o.h;
        return {left, top, right - left, bottom - top};
    }
    bool operator==(const Rect&) const = default;
};

// Every font of the window is Arial; only the size and the weight differ.
struct Font {
    float points = 8.25f;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

enum class Align { Left, Center, Right };

class Painter {
public:
    virtual ~Painter() = default;

    // Nothing is drawn outside the clip until it is set again.
    virtual void setClip(Rect r) = 0;

    virtual void fillRect(Rect r, Color c) = 0;
    // Unstretched, the picture is drawn at its own size from r's top left, clipped to r.
    virtual void drawPicture(const Picture& picture, Rect r, bool stretch) = 0;
    // One line of text in r, aligned across and centred or top-aligned down;
    // underline is the index of the character to underline, or -1.
    virtual void drawText(std::string_view text, Font font, Color c, Rect r, Align align, bool vcenter,
                          int underline) = 0;
    virtual void drawDottedRect(Rect r, Color c) = 0;
    virtual int textWidth(std::string_view text, Font font) = 0;
    virtual int textHeight(Font font) = 0;
};

}  // namespace tk
