// draw_pictures: paints Quandrel's dice, bars and icon procedurally and saves them as BMP files,
// plus the icon as PNGs for the desktop icon theme.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Colours and images
// ---------------------------------------------------------------------------

struct Rgb {
    // Channels run on a 0 to 255 scale but stay unclamped doubles while a picture is built; toByte
    // does the clamping when it is encoded.
    double r = 0, g = 0, b = 0;
};

// Face colours 1..6, in the order the game numbers them.
const std::array<Rgb, 6> kFaceColors = {{
    {0, 0, 255}, {192, 192, 0}, {255, 255, 255}, {192, 0, 192}, {0, 128, 0}, {192, 0, 0},
}};

// Rows are stored top to bottom, each left to right. Pixels start out black, which the drawing
// routines rely on when they skip a pixel with no coverage.
struct Image {
    int w, h;
    std::vector<Rgb> px;
    Image(int width, int height) : w(width), h(height), px(std::size_t(width) * height) {}
    // No bounds check: x must lie in 0..w-1 and y in 0..h-1. In a tile 70 wide, (3, 2) is element
    // 143.
    Rgb& at(int x, int y) { return px[std::size_t(y) * w + x]; }
    const Rgb& at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Eases from 0 at e0 to 1 at e1 and holds flat outside. The edges must differ, since their
// difference is the divisor. A quarter of the way along gives 0.156, halfway 0.5.
double smoothstep(double e0, double e1, double v) {
    double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Darkens the colour for s < 1; above 1 it lifts towards white, so highlights keep the hue.
Rgb shade(Rgb c, double s) {
    if (s <= 1) return {c.r * s, c.g * s, c.b * s};
    // The excess over 1 is the share of the way to white, so 2 and above give pure white. At 1.65
    // the red {192, 0, 0} becomes about {233, 166, 166}.
    double k = clamp01(s - 1);
    return {c.r + (255 - c.r) * k, c.g + (255 - c.g) * k, c.b + (255 - c.b) * k};
}

Rgb scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Adding 0.5 before the truncating cast rounds to nearest. The clamp comes after the addition, so
// 254.7 becomes 255 and cannot wrap to 0.
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

// ---------------------------------------------------------------------------
// Deterministic maths: no libm transcendentals, so every build draws the same bytes
// ---------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

// The sums and products wrap modulo 2^64, which unsigned arithmetic defines, so an input hashes
// alike on every platform.
std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Random value in [0,1) for one lattice point.
double lattice(std::int64_t ix, std::int64_t iy, std::uint64_t seed) {
    // The column is multiplied before the row is added, so (1, 2) and (2, 1) hash differently.
    // Negative coordinates wrap to large unsigned values and work as well.
    std::uint64_t h = splitmix64(seed ^ splitmix64(std::uint64_t(ix) * 0x632BE59BD9B4E019ull +
                                                   std::uint64_t(iy)));
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53; the largest
    // result is therefore just below 1.
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

// Sine by range reduction and a Taylor polynomial; plenty for shading.
double wave(double x) {
    // k counts whole turns, offset by half a turn so that the remainder is centred on zero. For x
    // = 7, k is about 1.61, n is 1 and x becomes about 0.717.
    double k = x / (2 * kPi) + 0.5;
    std::int64_t n = std::int64_t(k) - (k < 0 ? 1 : 0);
    x -= double(n) * 2 * kPi;  // now in [-pi, pi)
    // Uses sin(pi - x) = sin(x) to fold the outer quarters inwards. The polynomial is only
    // accurate near zero, so it must not see values beyond a quarter turn.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    double x2 = x * x;
    // Nested form of the series up to x^9; the divisors are 2*3, 4*5, 6*7 and 8*9. The error is
    // largest at pi/2, where the result is about 1.0000035.
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))));
}

// Splits v into its floor (in i) and the fraction left over.
double splitFloor(double v, std::int64_t& i) {
    // The cast truncates towards zero, so negative values with a fraction need one less: -2.3
    // gives -3 and 0.7, while -2.0 stays at -2 and 0.
    i = std::int64_t(v) - (v < 0 && double(std::int64_t(v)) != v ? 1 : 0);
    return v - double(i);
}

// ---------------------------------------------------------------------------
// Noise and marble
// ---------------------------------------------------------------------------

double valueNoise(double x, double y, std::uint64_t seed) {
    // Blends the four lattice values around the point. The smoothed weights u and v have zero
    // slope at the cell borders, so neighbouring cells join without a visible crease.
    std::int64_t ix, iy;
    double fx = splitFloor(x, ix), fy = splitFloor(y, iy);
    double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Fractal noise in [0,1].
double fbm(double x, double y, std::uint64_t seed, int octaves = 5) {
    // Each octave has half the weight of the one before. Dividing by the total, 1.9375 for five
    // octaves, keeps the sum in the range of a single valueNoise call.
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + std::uint64_t(o) * 0x1F3D5B79ull);
        total += amp;
        amp *= 0.5;
        // The factor is slightly off 2 and the offsets move the origin, so the lattice points of
        // successive octaves do not pile up on the same pixels.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.7;
    }
    return sum / total;
}

// Veins: thin ridges where a warped sine wave crosses zero.
double vein(double phase, int sharpness) {
    // The value is 1 where the wave crosses zero. Each pass squares it, so sharpness 3 means the
    // 8th power: where the wave is 0.1 high, 0.9 drops to about 0.43, and with sharpness 4 to
    // about 0.19.
    double v = 1 - std::abs(wave(phase));
    for (int i = 0; i < sharpness; ++i) v *= v;
    return v;
}

// Brightness factor around 1: soft clouds, dark veins, and pale veins that lift towards white.
double marble(double x, double y, std::uint64_t seed) {
    // Coordinates are pixels, so the largest cloud features are about 16 px across. The weights
    // below keep the result between about 0.39 and 1.35; what exceeds 1 makes shade lift towards
    // white.
    double cloud = fbm(x / 16, y / 16, seed);
    double warp = fbm(x / 26, y / 26, seed ^ 0xABCDEFull);
    // Without the warp these veins would be straight parallel lines about 42 px apart (pi /
    // 0.075). The warp shifts the phase by up to 7 radians and bends them.
    double dark = vein((x * 0.62 + y * 0.78) * 0.075 + warp * 7.0, 3);
    double fine = vein((x * 0.85 - y * 0.52) * 0.11 + cloud * 5.0 + 1.3, 4);
    double pale = vein((x * 0.30 - y * 0.95) * 0.05 + warp * 9.0 + 2.1, 2);
    return 0.90 + 0.34 * (cloud - 0.5) - 0.24 * dark - 0.10 * fine + 0.28 * pale * cloud;
}

// ---------------------------------------------------------------------------
// Shapes: signed distances (negative inside) and coverage for anti-aliasing
// ---------------------------------------------------------------------------

double roundedRect(double x, double y, double x0, double y0, double x1, double y1, double r) {
    // qx and qy measure how far the point lies beyond the rectangle shrunk by r. Past a corner
    // both are positive and the root gives the round distance; inside, the larger negative one
    // counts. For the rectangle 1..69 with r = 9, the point (1.5, 35) gives 8.5 - 9 = -0.5 and the
    // centre (35, 35) gives -34.
    double qx = std::max(x0 + r - x, x - (x1 - r));
    double qy = std::max(y0 + r - y, y - (y1 - r));
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Turns a distance in pixels into a one-pixel ramp: 1 from half a pixel inside, 0.5 on the
// outline, 0 from half a pixel outside.
double coverage(double dist) { return clamp01(0.5 - dist); }

// Coverage of a straight line of the given half width, fading near its ends.
double lineCover(double across, double along, double halfWidth, double from, double to) {
    // With a half width of 1 the line is solid up to 0.5 px from its centre and gone at 1.5 px.
    double body = clamp01(halfWidth + 0.5 - std::abs(across));
    double t = (along - from) / (to - from);
    if (t < 0 || t > 1) return 0;
    // The fade is lopsided: the line is at full strength after the first 4% of its length and dies
    // away over the last 45%.
    return body * (1 - smoothstep(0.55, 1.0, t)) * smoothstep(0.0, 0.04, t);
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

constexpr int kTile = 70;
// Shared by the resting top and the landing face in drawRoll, so the die keeps its corner radius
// while it rolls.
constexpr double kCorner = 9;

// Gives each pairing of picture kind (1 to 5) and colour (1 to 6) its own marble pattern. Changing
// the numbering redraws the veins in the saved pictures.
std::uint64_t seedFor(int kind, int color) { return 0x51D0C0DEull * std::uint64_t(kind) + color; }

// Marbled die surface with a soft shadow along the bottom and right rims.
Rgb dieSurface(Rgb base, double x, double y, double x1, double y1, std::uint64_t seed) {
    double s = marble(x, y, seed);
    // x1 and y1 are the right and bottom rims. The factor is 0.78 at the bottom rim and back to 1
    // five pixels further in; the right rim starts at 0.84, and the two multiply in the corner.
    s *= 1 - 0.22 * (1 - smoothstep(0, 5, y1 - y));
    s *= 1 - 0.16 * (1 - smoothstep(0, 5, x1 - x));
    return shade(base, s);
}

// The colour must be 1 to 6, because it indexes the face table without a check; the same holds for
// drawRoll and drawBar.
Image drawTop(int color) {
    Rgb base = kFaceColors[color - 1];
    Image img(kTile, kTile);
    // The outline runs from 1 to 69, so the outermost ring of pixels, with centres 0.5 px outside
    // it, stays black and the straight sides fall on whole pixels.
    const double lo = 1, hi = kTile - 1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double cov = coverage(roundedRect(px, py, lo, lo, hi, hi, kCorner));
            if (cov <= 0) continue;
            Rgb c = dieSurface(base, px, py, hi, hi, seedFor(1, color));
            // Two highlights, near the top and the left rim. Taking the larger rather than the sum
            // keeps the spot where they cross from becoming too bright.
            double glow = std::max(lineCover(py - 5.5, px, 1.0, 5, hi - 6),
                                   lineCover(px - 6.5, py, 1.0, 5, hi - 6));
            c = mix(c, shade(base, 1.65), glow * 0.9);
            // Multiplying by coverage blends the rim into the black background, which is what
            // smooths the round corners.
            img.at(x, y) = scaled(c, cov);
        }
    return img;
}

// A die tipping over an edge. `across` runs away from the streaks, `along` parallel to the
// edge; the picture is drawn in those coordinates so one routine serves both directions.
Image drawRoll(int color, bool vertical) {
    Rgb base = kFaceColors[color - 1];
    // The vertical picture is 70 by 80 with the edge at row 35, the horizontal one 80 by 70 with
    // the edge at column 34. The streaks fill the part before the edge, the landing face the rest.
    const int len = 80, edge = vertical ? 35 : 34;
    Image img(vertical ? kTile : len, vertical ? len : kTile);
    const std::uint64_t seed = seedFor(vertical ? 2 : 3, color);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Only the shape is drawn in swapped coordinates. The marble and rim shadows below
            // still use x and y, so the shadow stays at the bottom and right in both directions.
            double along = (vertical ? x : y) + 0.5, across = (vertical ? y : x) + 0.5;
            Rgb c;
            if (across > edge) {
                // The face just landing: square where it meets the edge, rounded far corners.
                double d = roundedRect(along, across, 1, edge - kCorner, kTile - 1, len - 1, kCorner);
                // The rectangle starts one corner radius before the edge, at 26 in the vertical
                // picture, so its near round corners end at 35 and never show on this side.
                c = scaled(dieSurface(base, x + 0.5, y + 0.5, img.w - 1, img.h - 1, seed), coverage(d));
                // Darkens the face to 0.78 beside the edge and returns it to full brightness 10 px
                // away.
                c = scaled(c, 0.78 + 0.22 * smoothstep(0, 10, across - edge));
            } else {
                // Streaks left behind, thinning and narrowing with distance from the edge.
                static constexpr double kGaps[] = {3, 6, 10, 15, 21, 28};
                double dist = edge - across, best = 0;
                for (double g : kGaps) {
                    // A streak further from the edge is shorter and fainter: gap 3 gives an inset
                    // of about 4 px and a fade of 0.90, gap 28 gives 12.8 px and 0.10. The divisor
                    // 31 must stay above the largest gap or the fade turns negative.
                    double inset = 3 + g * 0.35;
                    double fade = 1 - g / 31;
                    double t = (along - inset) / (kTile - 2 * inset);
                    double ends = smoothstep(0, 0.3, t) * smoothstep(0, 0.3, 1 - t);
                    // dist always ends in .5, so the last factor is 1 on exactly one pixel line
                    // per gap and 0 on the others; gap 3 lights the line where dist is 3.5. The
                    // strongest streak wins, and between streaks best stays 0, which gives black.
                    best = std::max(best, 1.1 * fade * ends * clamp01(1 - std::abs(dist - g - 0.5)));
                }
                c = shade(base, marble(x + 0.5, y + 0.5, seed) * best);
            }
            // The edge the die pivots on, straight across the whole picture.
            c = mix(c, shade(base, 1.55), clamp01(1.5 - std::abs(across - edge)) * 0.95);
            img.at(x, y) = c;
        }
    return img;
}

// A marbled tube with semicircular ends, lit from the top left.
Image drawBar(int color, bool vertical) {
    Rgb base = kFaceColors[color - 1];
    // r comes to 10, half a pixel less than half the thickness, which leaves room for the smoothed
    // rim inside the 21 px picture.
    const double thick = 21, len = 358, r = thick / 2 - 0.5;
    Image img(vertical ? int(thick) : int(len), vertical ? int(len) : int(thick));
    const std::uint64_t seed = seedFor(vertical ? 4 : 5, color);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            double along = (vertical ? y : x) + 0.5, across = (vertical ? x : y) + 0.5;
            // The nearest point on the bar's centre line, limited to 10.5..347.5. Along the
            // straight part nx is therefore 0; beyond either limit it grows, and that forms the
            // round ends.
            double a = std::clamp(along, thick / 2, len - thick / 2);
            double nx = (along - a) / r, ny = (across - thick / 2) / r;
            double dist = std::sqrt(nx * nx + ny * ny) * r;
            double cov = coverage(dist - r);
            if (cov <= 0) continue;
            // Height of the surface normal, treating the bar as a round body. The cap at 1 avoids
            // the root of a negative number for rim pixels that lie just outside r but still have
            // some coverage.
            double nz = std::sqrt(1 - std::min(nx * nx + ny * ny, 1.0));
            // Light comes mostly across the bar so the gloss runs its whole length.
            double light = clamp01(-0.15 * nx - 0.50 * ny + 0.85 * nz);
            double s = marble(x + 0.5, y + 0.5, seed) * (0.40 + 0.68 * light);
            // Adds the gloss only where the surface nearly faces the light. On the centre line the
            // light is 0.85, below the 0.88 threshold, so the gloss sits beside it on the lit
            // side.
            s += 0.40 * smoothstep(0.88, 0.995, light);
            img.at(x, y) = scaled(shade(base, s), cov);
        }
    return img;
}

// Icon geometry, laid out for 48 px and scaled to the size asked for.
struct IconLayout {
    // Lengths in pixels: where the frames begin, the width of a frame and of the space between
    // two, the outer corner radius, and the depth over which the inner field dims.
    double origin, bar, gap, radius, glow;
};

IconLayout iconLayout(int size) {
    auto at = [size](double v) { return v * size / 48; };
    IconLayout l{at(3), at(6), at(1.5), at(30), at(20)};
    // Below 48 px half-pixel edges smear into mud, so the bars and gaps go to whole pixels.
    if (size < 48) {
        // The lower limits keep bars and gaps visible at small sizes. At 24 px the gap scales to
        // 0.75 and becomes 1, and the origin goes from 1.5 to 2; radius and glow stay fractional.
        l.origin = std::max(1.0, std::round(l.origin));
        l.bar = std::max(2.0, std::round(l.bar));
        l.gap = std::max(1.0, std::round(l.gap));
    }
    return l;
}

// Three rounded frames seen at their top-left corner, running off the far edges.
Image drawIcon(int size) {
    const IconLayout l = iconLayout(size);
    Image img(size, size);
    struct Band { double from, to; Rgb color; };
    const Rgb colors[] = {{220, 30, 30}, {30, 180, 50}, {40, 90, 240}};
    std::vector<Band> bands;
    double edge = 0;
    for (const Rgb& color : colors) {
        // Bands are ranges of depth inwards from the outline. At 48 px they are 0 to 6, 7.5 to
        // 13.5 and 15 to 21, and the inner field starts at 22.5.
        bands.push_back({edge, edge + l.bar, color});
        edge += l.bar + l.gap;
    }
    const double fieldFrom = edge;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // Depth is the distance inside the outline. The far sides at 1000 must stay well
            // beyond the largest icon, 256 px, so that only the top and left sides shape the
            // picture.
            double depth = -roundedRect(px, py, l.origin, l.origin, 1000, 1000, l.radius);
            Rgb c;
            for (const Band& b : bands) {
                // The difference of two one-pixel ramps: 1 within the band, 0.5 on its borders, 0
                // outside. These shares can be added up below, and the gaps between bands stay
                // black.
                double cov = clamp01(depth - b.from + 0.5) - clamp01(depth - b.to + 0.5);
                double t = clamp01((depth - b.from) / (b.to - b.from));
                // Rounds the bar like a tube: 0.55 at its borders, with a sine hump in the middle
                // and a narrow highlight at t = 0.4, where s reaches about 1.42 and shade lifts
                // the colour towards white.
                double s = 0.55 + 0.6 * wave(kPi * t) + 0.3 * smoothstep(0.25, 0.4, t) *
                                                            (1 - smoothstep(0.4, 0.55, t));
                Rgb lit = shade(b.color, s);
                c = {c.r + lit.r * cov, c.g + lit.g * cov, c.b + lit.b * cov};
            }
            double field = clamp01(depth - fieldFrom + 0.5);
            // Dims the blue field from full strength at the innermost gap to 0.65 once it is
            // l.glow pixels deeper.
            double glow = 1 - 0.35 * smoothstep(0, l.glow, depth - fieldFrom);
            Rgb deep = scaled(Rgb{10, 20, 110}, glow);
            c = {c.r + deep.r * field, c.g + deep.g * field, c.b + deep.b * field};
            img.at(x, y) = c;
        }
    return img;
}

// ---------------------------------------------------------------------------
// BMP output
// ---------------------------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;
using Color3 = std::array<std::uint8_t, 3>;

// Low byte first, as BMP fields and the lengths of stored deflate blocks need it. Bits above the
// 16th are dropped by the casts.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes the 14-byte file header and the 40-byte info header; the caller must append exactly
// paletteSize entries of 4 bytes and then h rows of rowBytes. A 70 by 70 tile at 24 bits has an
// offset of 54, rows of 212 bytes and a file size of 14894.
Bytes bmpHeader(int w, int h, int bits, std::uint32_t paletteSize, std::uint32_t rowBytes) {
    const std::uint32_t offset = 14 + 40 + paletteSize * 4, imageSize = rowBytes * h;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(w));
    put32(out, std::uint32_t(h));  // positive height: rows stored bottom-up
    // The number of colour planes, which the format fixes at 1.
    put16(out, 1);
    put16(out, std::uint32_t(bits));
    put32(out, 0);  // BI_RGB, uncompressed
    put32(out, imageSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, paletteSize);
    put32(out, 0);
    return out;
}

Color3 toColor3(const Rgb& c) { return {toByte(c.r), toByte(c.g), toByte(c.b)}; }

Bytes encode24(const Image& img) {
    // BMP rows are padded to a multiple of 4 bytes: 70 pixels take 210 bytes, so the row is 212
    // long and gets 2 zero bytes at its end.
    const std::uint32_t rowBytes = (std::uint32_t(img.w) * 3 + 3) & ~3u;
    Bytes out = bmpHeader(img.w, img.h, 24, 0, rowBytes);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            Color3 c = toColor3(img.at(x, y));
            // BMP stores blue first, then green and red.
            out.insert(out.end(), {c[2], c[1], c[0]});
        }
        out.resize(out.size() + (rowBytes - std::uint32_t(img.w) * 3), 0);
    }
    return out;
}

// Median cut over the distinct colours; exact when there are no more than 256 of them.
std::vector<Color3> buildPalette(std::vector<Color3> colors) {
    // Sorting has to come first because unique only removes neighbours that are equal. The list
    // must not be empty, since range below dereferences the smallest and largest element.
    std::sort(colors.begin(), colors.end());
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    std::vector<std::vector<Color3>> boxes{colors};
    auto range = [](const std::vector<Color3>& box, int ch) {
        auto [lo, hi] = std::minmax_element(box.begin(), box.end(),
                                            [ch](auto& a, auto& b) { return a[ch] < b[ch]; });
        return (*hi)[ch] - (*lo)[ch];
    };
    while (boxes.size() < 256) {
        // Looks for the box and channel with the widest spread. Ties keep the first one found, so
        // the palette comes out the same on each run.
        int bestBox = -1, bestCh = 0, bestRange = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int ch = 0; ch < 3; ++ch)
                if (int r = range(boxes[i], ch); r > bestRange) {
                    bestBox = int(i), bestCh = ch, bestRange = r;
                }
        // No spread anywhere means each box holds a single colour, so the palette is already exact
        // and further splitting would leave empty boxes.
        if (bestBox < 0) break;
        auto& box = boxes[bestBox];
        // Comparing the whole colour on a tie gives distinct colours one definite order, so the
        // split does not depend on how the library sorts.
        std::sort(box.begin(), box.end(), [bestCh](auto& a, auto& b) {
            return a[bestCh] != b[bestCh] ? a[bestCh] < b[bestCh] : a < b;
        });
        // A box with some spread has at least two colours, so neither half is empty; five split
        // into two and three. The upper half must be copied before the box is cut.
        std::vector<Color3> upper(box.begin() + box.size() / 2, box.end());
        box.resize(box.size() / 2);
        // This may move the boxes in memory and leave `box` dangling, so nothing may use that
        // reference afterwards.
        boxes.push_back(std::move(upper));
    }
    std::vector<Color3> palette;
    for (const auto& box : boxes) {
        std::array<unsigned, 3> sum{};
        for (const auto& c : box)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += c[ch];
        auto n = unsigned(box.size());
        // Averages the distinct colours of the box, however many pixels use each of them; adding n
        // / 2 rounds to nearest.
        palette.push_back({std::uint8_t((sum[0] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n),
                           std::uint8_t((sum[2] + n / 2) / n)});
    }
    // Pads with black to the 256 entries that encode8 announces in the header; a shorter palette
    // would shift the pixel data away from its stated offset.
    palette.resize(256, Color3{0, 0, 0});
    return palette;
}

std::uint8_t nearest(const std::vector<Color3>& palette, const Color3& c) {
    // The largest possible squared distance is 3 * 255^2 = 195075, far below the starting value.
    // On a tie the lower index wins, so a real black entry comes before the padding.
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < int(palette.size()); ++i) {
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d += (palette[i][ch] - c[ch]) * (palette[i][ch] - c[ch]);
        if (d < bestDist) best = i, bestDist = d;
    }
    return std::uint8_t(best);
}

Bytes encode8(const Image& img) {
    std::vector<Color3> colors;
    for (const Rgb& c : img.px) colors.push_back(toColor3(c));
    const std::vector<Color3> palette = buildPalette(colors);
    const std::uint32_t rowBytes = (std::uint32_t(img.w) + 3) & ~3u;
    Bytes out = bmpHeader(img.w, img.h, 8, 256, rowBytes);
    // Palette entries are blue, green, red and a reserved zero byte.
    for (const Color3& p : palette) out.insert(out.end(), {p[2], p[1], p[0], 0});
    std::map<Color3, std::uint8_t> index;
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            Color3 c = toColor3(img.at(x, y));
            auto it = index.find(c);
            // The full palette search runs once per distinct colour; later pixels of that colour
            // reuse the stored index.
            if (it == index.end()) it = index.emplace(c, nearest(palette, c)).first;
            out.push_back(it->second);
        }
        out.resize(out.size() + (rowBytes - std::uint32_t(img.w)), 0);
    }
    return out;
}

// ---------------------------------------------------------------------------
// PNG output: stored deflate blocks only, since the icons are tiny and this keeps it obvious
// ---------------------------------------------------------------------------

void putBe32(Bytes& out, std::uint32_t v) {
    // High byte first, as PNG fields and the zlib checksum require, the opposite of put32.
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                           std::uint8_t(v)});
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Each entry holds the effect of one byte on the checksum, worked out bit by bit from
            // the low end, so the loop below handles a whole byte per lookup.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // PNG's CRC starts with all bits set and is inverted at the end; readers reject a chunk if
    // either step is left out.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        // 65521 is the largest prime below 2^16. Reducing at each byte keeps both sums within 16
        // bits, so they fit side by side in the result. The bytes 1, 2 give a = 4 and b = 6, hence
        // 0x00060004.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Length, type, data, then the CRC over type and data.
void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    putBe32(out, std::uint32_t(data.size()));
    // Taken after the length has been written, because the CRC must not include it.
    const std::size_t start = out.size();
    // The array holds four letters and a terminating zero; only the letters are copied.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, crc32(out.data() + start, out.size() - start));
}

Bytes zlibStored(const Bytes& raw) {
    Bytes out{0x78, 0x01};  // deflate, 32K window, no dictionary, fastest
    std::size_t pos = 0;
    do {  // an empty input still needs one final block
        // A stored block has a 16-bit length, so longer data is split. The 256 px icon has 196864
        // raw bytes and takes three full blocks and one of 259.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        put16(out, std::uint32_t(n));
        // The complement of the length, which decoders compare with the length itself.
        put16(out, std::uint32_t(~n & 0xFFFF));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    } while (pos < raw.size());
    // The checksum covers the unpacked bytes, not the block headers around them.
    putBe32(out, adler32(raw));
    return out;
}

Bytes encodePng(const Image& img) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, std::uint32_t(img.w));
    putBe32(header, std::uint32_t(img.h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < img.h; ++y) {
        // Each row needs its own filter byte, so a row takes 1 + 3 * w bytes. Unlike BMP, rows run
        // top to bottom, in red, green, blue order and without padding.
        raw.push_back(0);  // filter: none
        for (int x = 0; x < img.w; ++x) {
            Color3 c = toColor3(img.at(x, y));
            raw.insert(raw.end(), c.begin(), c.end());
        }
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool save(const std::filesystem::path& path, const Bytes& data) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Closing before the test flushes the buffer, so a full disk is noticed too. If the file could
    // not be opened, the stream is already in a failed state and the same test reports it.
    file.close();
    if (!file) std::cerr << "draw_pictures: cannot write " << path.string() << '\n';
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_pictures OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // This overload reports through ec instead of throwing, and a directory that already exists is
    // not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "draw_pictures: cannot create " << dir.string() << ": " << ec.message() << '\n';
        return 1;
    }
    // `ok &= save(...)` still calls save after an earlier failure, unlike `&&`, so the remaining
    // pictures are written and the exit code reports the failure at the end.
    bool ok = true;
    for (int c = 1; c <= 6; ++c) {
        const std::string n = std::to_string(c) + ".bmp";
        ok &= save(dir / ("top" + n), encode24(drawTop(c)));
        ok &= save(dir / ("rollv" + n), encode24(drawRoll(c, true)));
        ok &= save(dir / ("rollh" + n), encode24(drawRoll(c, false)));
        ok &= save(dir / ("barv" + n), encode24(drawBar(c, true)));
        ok &= save(dir / ("barh" + n), encode24(drawBar(c, false)));
    }
    // An image nobody has drawn on is entirely black, the same background the tops have around
    // their corners.
    ok &= save(dir / "blank.bmp", encode24(Image(kTile, kTile)));
    ok &= save(dir / "icon.bmp", encode8(drawIcon(48)));
    // The sizes the hicolor icon theme looks for.
    const std::filesystem::path icons = dir / "icons";
    // Has to happen before the loop below, since opening a file for writing does not create its
    // directory.
    std::filesystem::create_directories(icons, ec);
    if (ec) {
        std::cerr << "draw_pictures: cannot create " << icons.string() << ": " << ec.message() << '\n';
        return 1;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        ok &= save(icons / ("quandrel-" + std::to_string(size) + ".png"), encodePng(drawIcon(size)));
    return ok ? 0 : 1;
}
