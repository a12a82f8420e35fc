// picture.cpp: picture handles over embedded BMP images.
#include "toolkit/picture.h"

#include <cassert>
#include <cstdlib>

namespace tk {

namespace {

std::int32_t readInt32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                     std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24);
}

}  // namespace

Picture loadPicture(std::span<const std::uint8_t> bmp) {
    // Our own assets, checked at build time: a header that is not BMP is a broken build.
    assert(bmp.size() >= 26 && bmp[0] == 'B' && bmp[1] == 'M');
    auto picture = std::make_shared<Bitmap>();
    picture->bmp = bmp;
    picture->width = readInt32(bmp, 18);
    picture->height = std::abs(readInt32(bmp, 22));
    return picture;
}

}  // namespace tk
