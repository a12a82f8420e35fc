// picture.h: shared, immutable picture handles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tk {

// A picture is a BMP image that lives in the binary. Controls share one handle,
// and "the same picture" always means the same handle, never equal pixels.
struct Bitmap {
    std::span<const std::uint8_t> bmp;
    int width = 0;
    int height = 0;
};

using Picture = std::shared_ptr<const Bitmap>;

// Reads the size from the BMP header; the pixels are decoded by the backend that draws.
Picture loadPicture(std::span<const std::uint8_t> bmp);

}  // namespace tk
