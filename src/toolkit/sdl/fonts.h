// fonts.h: Arial through fontconfig, each size and weight opened once.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "toolkit/painter.h"

namespace tk {

// Points at 96 dots per inch, as the window's fonts were laid out.
int fontPixels(float points);

class Fonts {
public:
    // Finds and opens both weights, so that a missing font ends the program before a window shows.
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Never null: a font that cannot be found or opened ends the program.
    TTF_Font* get(Font font);

private:
    struct File {
        std::string path;
        int index = 0;
        bool embolden = false;  // the match has no bold face of its own
    };
    const File& file(bool bold);
    TTF_Font* open(bool bold, int pixels);

    File files_[2];
    bool fontconfigStarted_ = false;
    TTF_Font* spare_[2] = {};  // opened at the start, taken by the first size of its weight asked for
    std::map<std::pair<int, bool>, TTF_Font*> open_;  // by pixel size and weight
};

}  // namespace tk
