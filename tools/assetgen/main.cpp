// hookhammer-assetgen OUT_DIR: writes the placeholder pictures into OUT_DIR/art and the
// synthesised clips into OUT_DIR/audio. Same output on every run.
#include <cstdio>
#include <string>

#include "Art.h"
#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::string error;
    int pictures = hh::assetgen::generateArt(out / "art", &error);
    int clips = pictures < 0 ? -1 : hh::assetgen::generateSounds(out / "audio", &error);
    if (pictures < 0 || clips < 0) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("assetgen: %d pictures, %d clips in %s\n", pictures, clips, out.c_str());
    return 0;
}
