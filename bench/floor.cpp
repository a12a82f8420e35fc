// floor.cpp: the least an SDL2 program must do to start as the game does, for comparison:
// video, audio and timers, the same centred window, the same fonts, one frame, then waiting.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace {

// Asks fontconfig for the installed font nearest to a pattern such as "Arial:bold" and returns its
// file name, or an empty path when nothing matches.
std::string fontFile(const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    // Both substitutions come before the match: the first applies the configured rules, the second
    // fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    std::string path;
    // The file name belongs to match, so it is copied into path before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 580, 419, 0);
    TTF_Font* bold = TTF_OpenFont(fontFile("Arial:bold").c_str(), 16);
    TTF_Font* regular = TTF_OpenFont(fontFile("Arial").c_str(), 11);
    if (!window || !bold || !regular) return 1;

    SDL_Surface* frame = SDL_GetWindowSurface(window);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
    for (int n = 0; n < 25; ++n) {
        // Cells of 70 pixels on a pitch of 72 leave a gap of two: n = 7 is column 2, row 1, at
        // 173, 101.
        SDL_Rect cell{29 + 72 * (n % 5), 29 + 72 * (n / 5), 70, 70};
        SDL_FillRect(frame, &cell, SDL_MapRGB(frame->format, 40 * (n % 6), 255 - 9 * n, 128));
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(bold, "Level: 1", SDL_Color{255, 255, 0, 255});
    SDL_Rect at{475, 29, 0, 0};
    SDL_BlitSurface(text, nullptr, frame, &at);
    SDL_UpdateWindowSurface(window);

    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        // The window surface still holds the frame, so an exposed window needs it presented again,
        // not redrawn.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    _Exit(0);
}
