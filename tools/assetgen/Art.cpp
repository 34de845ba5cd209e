/*
 * Draws the game's pictures in code and writes them as PNG files, with an index, sprites.json, of
 * the pivots that are not in the centre. generateArt is the entry point: it calls the drawing
 * functions and hands each finished Image to its save helper, which encodes, writes and counts it.
 * The drawing functions paint through a Raster from back to front, often a dark shape first and a
 * smaller, lighter one over it, which leaves an outline. Coordinates are in pixels with y pointing
 * up. A failed write does not stop the run; it is reported once at the end as -1.
 */
#include "Art.h"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "BlastArt.h"
#include "LevelArt.h"
#include "LoginArt.h"
#include "PaintArt.h"
#include "PropArt.h"
#include "Raster.h"
#include "platform/image/Png.h"

namespace hh::assetgen {
namespace {

// The colours and ear shape from which body and foot draw one character. The position of a row in
// kLooks becomes the number in the file names, so moving a row changes which character a number
// shows. The ear value also picks the foot colour.
struct Look {
    const char* name;
    Color32 body, belly;
    int ears;  // 0 round, 1 long, 2 pointed, 3 none
};

// Eight looks: rabbit, bear, fox, panda, cat, penguin, frog, squirrel.
const std::array<Look, 8> kLooks = {{
    {"rabbit", rgb(245, 240, 240), rgb(255, 200, 210), 1},
    {"bear", rgb(150, 100, 60), rgb(210, 170, 120), 0},
    {"fox", rgb(240, 130, 40), rgb(255, 235, 210), 2},
    {"panda", rgb(250, 250, 250), rgb(40, 40, 40), 0},
    {"cat", rgb(150, 150, 160), rgb(230, 230, 235), 2},
    {"penguin", rgb(40, 50, 80), rgb(250, 250, 250), 3},
    {"frog", rgb(90, 190, 80), rgb(200, 240, 150), 3},
    {"squirrel", rgb(200, 140, 80), rgb(250, 220, 180), 2},
}};

// One picture of the body is made for each state: Open is saved as active, Sleepy as notactive and
// Dizzy as dizz.
enum class Eyes { Open, Sleepy, Dizzy };

// A 360 × 300 character body: ears, round body with outline, belly, eyes.
Image body(const Look& look, Eyes eyes) {
    Image img(360, 300);
    Raster r(img);
    // Taken from the undimmed colour, so the sleepy picture keeps the same outline while its fill
    // goes darker.
    Color32 outline = darker(look.body, 0.45f);
    Color32 fill = look.body;
    if (eyes == Eyes::Sleepy) fill = darker(fill, 0.8f);
    // Ears come before the body because the body ellipse has to cover their lower ends. A value of
    // 3 matches no branch and leaves the head bare.
    if (look.ears == 0) {
        for (float x : {100.0f, 260.0f}) {
            r.circle({x, 245}, 42, outline);
            r.circle({x, 245}, 34, fill);
        }
    } else if (look.ears == 1) {
        for (float x : {130.0f, 230.0f}) {
            r.ellipse({x, 240}, {26, 58}, outline);
            r.ellipse({x, 240}, {18, 50}, fill);
        }
    } else if (look.ears == 2) {
        // The two ears mirror each other about x = 180, the middle of the picture: 80 on the left
        // answers to 360 - 80 = 280 on the right. A corner moved on one side needs the same move
        // on the other.
        r.polygon({{80, 190}, {110, 292}, {160, 210}}, outline);
        r.polygon({{200, 210}, {250, 292}, {280, 190}}, outline);
        r.polygon({{92, 195}, {112, 276}, {150, 212}}, fill);
        r.polygon({{210, 212}, {248, 276}, {268, 195}}, fill);
    }
    // The radii differ by 10, which leaves an outline 10 pixels wide. The belly follows so that it
    // lies on top of the fill.
    r.ellipse({180, 135}, {140, 120}, outline);
    r.ellipse({180, 135}, {130, 110}, fill);
    r.ellipse({180, 100}, {80, 60}, look.belly);
    Color32 ink = rgb(25, 25, 30);
    for (float x : {135.0f, 225.0f}) {
        if (eyes == Eyes::Open) {
            // The white glint sits up and to the right of the centre in both eyes, so they look
            // the same way and are not mirrored.
            r.circle({x, 160}, 18, ink);
            r.circle({x + 6, 166}, 6, rgb(255, 255, 255));
        } else if (eyes == Eyes::Sleepy) {
            r.line({x - 18, 158}, {x + 18, 158}, 7, ink);
        } else {
            r.line({x - 15, 145}, {x + 15, 175}, 6, ink);
            r.line({x - 15, 175}, {x + 15, 145}, 6, ink);
        }
    }
    r.ellipse({180, 128}, {14, 9}, rgb(230, 90, 100));
    return img;
}

Image foot(const Look& look) {
    Image img(120, 80);
    Raster r(img);
    // Characters without ears, the penguin and the frog in the table, get orange feet; the others
    // get a darker shade of their body.
    Color32 c = look.ears == 3 ? rgb(250, 170, 40) : darker(look.body, 0.75f);
    r.ellipse({60, 40}, {52, 30}, darker(c, 0.5f));
    r.ellipse({60, 40}, {45, 24}, c);
    return img;
}

// The shape picks the branch in hammer. Values other than 0 to 3 end up in its default branch and
// are drawn as a carrot.
struct HammerLook {
    Color32 head, handle;
    int shape;  // 0 block, 1 round, 2 pan, 3 fish, 4 carrot
};

// The row number is the hammer number in the file names. There are more slots than rows, so
// generateArt starts again from the first row when the table runs out.
const std::array<HammerLook, 8> kHammers = {{
    {rgb(170, 110, 60), rgb(120, 80, 40), 0},     // wooden mallet
    {rgb(150, 155, 165), rgb(90, 60, 40), 0},     // iron hammer
    {rgb(240, 200, 40), rgb(130, 90, 40), 0},     // golden hammer
    {rgb(240, 90, 160), rgb(250, 250, 250), 1},   // lollipop
    {rgb(60, 60, 65), rgb(40, 40, 40), 2},        // frying pan
    {rgb(150, 190, 210), rgb(150, 190, 210), 3},  // salted fish
    {rgb(250, 130, 30), rgb(80, 170, 60), 4},     // carrot
    {rgb(240, 60, 60), rgb(250, 220, 60), 1},     // inflatable
}};

Image hammer(const HammerLook& h) {
    Image img(360, 300);
    Raster r(img);
    // The handle is drawn first and reaches up to y = 200, so that the head painted afterwards
    // hides its upper end. Its lower end is at y = 24, where generateArt puts the pivot: 0.08 of
    // the height of 300.
    r.line({180, 20}, {180, 200}, 26, darker(h.handle, 0.5f));
    r.line({180, 24}, {180, 196}, 18, h.handle);
    switch (h.shape) {
        case 0:
            r.roundRect({80, 180, 200, 100}, 14, darker(h.head, 0.5f));
            r.roundRect({88, 188, 184, 84}, 10, h.head);
            break;
        case 1:
            r.circle({180, 230}, 62, darker(h.head, 0.5f));
            r.circle({180, 230}, 54, h.head);
            r.circle({165, 245}, 14, rgb(255, 255, 255, 160));
            break;
        case 2:
            r.circle({180, 225}, 70, darker(h.head, 0.6f));
            r.circle({180, 225}, 60, h.head);
            break;
        case 3:
            r.ellipse({180, 220}, {110, 45}, darker(h.head, 0.6f));
            r.ellipse({180, 220}, {100, 37}, h.head);
            // The tail uses the head colour without an outline and starts at x = 280, right where
            // the inner ellipse ends (180 + 100).
            r.polygon({{280, 220}, {330, 260}, {330, 180}}, h.head);
            r.circle({110, 228}, 7, rgb(20, 20, 20));
            break;
        default:
            // The carrot hangs point down over the handle. Its leaves are drawn last, from y = 262
            // upwards, because they grow out of its broad top edge.
            r.polygon({{120, 265}, {240, 265}, {180, 130}}, darker(h.head, 0.6f));
            r.polygon({{130, 258}, {230, 258}, {180, 142}}, h.head);
            r.line({180, 262}, {160, 295}, 10, h.handle);
            r.line({180, 262}, {200, 295}, 10, h.handle);
    }
    return img;
}

Image tile(Color32 top, Color32 body, bool studs) {
    Image img(64, 64, body);
    Raster r(img);
    // The surface layer takes the top quarter, rows 48 to 63. Raster paints into the same image,
    // so direct fills and Raster shapes can be mixed, and the later one lies on top.
    img.fillRect(0, 48, 64, 16, top);
    r.line({0, 48}, {64, 48}, 2, darker(top, 0.6f));
    if (studs) {
        // Studs at 16 and 48 are 32 apart, and so are the last of one tile and the first of the
        // next (16 + 64 - 48), which keeps the spacing even when tiles stand side by side.
        r.circle({16, 24}, 7, darker(body, 0.6f));
        r.circle({48, 24}, 7, darker(body, 0.6f));
    }
    r.line({0, 1}, {64, 1}, 2, darker(body, 0.6f));
    return img;
}

// The whole square is filled with the given colour including its alpha, so the callers decide how
// much of the level shows through. Patterns other than 0 and 1 draw the arrow.
Image zone(Color32 c, int pattern) {
    Image img(64, 64, c);
    Raster r(img);
    Color32 mark = rgb(255, 255, 255, 110);
    if (pattern == 0) {  // waves
        for (float y : {16.0f, 40.0f}) {
            r.line({4, y}, {20, y + 6}, 4, mark);
            r.line({20, y + 6}, {36, y}, 4, mark);
            r.line({36, y}, {52, y + 6}, 4, mark);
        }
    } else if (pattern == 1) {  // flame
        r.polygon({{16, 8}, {48, 8}, {32, 56}}, rgb(255, 220, 60, 200));
    } else {  // arrow up
        r.polygon({{32, 56}, {14, 32}, {50, 32}}, mark);
        r.line({32, 8}, {32, 34}, 8, mark);
    }
    return img;
}

// The kind is the index into the props list in generateArt. The order of the cases and the order
// of that list must change together, or pictures end up under the wrong names.
Image prop(int kind) {
    Image img(100, 100);
    Raster r(img);
    switch (kind) {
        case 0:  // box
            r.roundRect({4, 4, 92, 92}, 6, rgb(120, 70, 30));
            r.roundRect({12, 12, 76, 76}, 4, rgb(190, 130, 60));
            r.line({14, 14}, {86, 86}, 8, rgb(120, 70, 30));
            break;
        case 1:  // barrel
            r.roundRect({14, 4, 72, 92}, 20, rgb(110, 60, 30));
            r.roundRect({20, 10, 60, 80}, 16, rgb(170, 100, 50));
            r.line({16, 30}, {84, 30}, 6, rgb(90, 90, 100));
            r.line({16, 70}, {84, 70}, 6, rgb(90, 90, 100));
            break;
        case 2:  // bomb
            r.circle({46, 44}, 38, rgb(30, 30, 35));
            r.circle({34, 58}, 9, rgb(120, 120, 130));
            r.line({70, 74}, {86, 92}, 6, rgb(160, 120, 60));
            r.circle({88, 93}, 6, rgb(255, 170, 30));
            break;
        case 3:  // mine
            r.ellipse({50, 26}, {44, 18}, rgb(70, 80, 60));
            r.circle({50, 40}, 8, rgb(230, 40, 40));
            break;
        case 4:  // mushroom
            r.roundRect({38, 4, 24, 50}, 8, rgb(245, 235, 210));
            r.ellipse({50, 60}, {46, 32}, rgb(220, 50, 50));
            r.circle({34, 70}, 8, rgb(255, 255, 255));
            r.circle({64, 66}, 7, rgb(255, 255, 255));
            break;
        case 5:  // spikes
            for (int i = 0; i < 4; ++i) {
                // The centres are 12.5, 37.5, 62.5 and 87.5. Each base is 24 wide, so neighbours
                // stand one pixel apart and the row fills the 100 pixels from 0.5 to 99.5.
                float x = 12.5f + i * 25;
                r.polygon({{x - 12, 4}, {x + 12, 4}, {x, 90}}, rgb(170, 175, 185));
            }
            break;
        case 6:  // plank
            r.roundRect({2, 38, 96, 24}, 5, rgb(150, 100, 50));
            r.line({6, 50}, {94, 50}, 2, rgb(110, 70, 30));
            break;
        default:  // checkpoint flag
            r.line({20, 4}, {20, 96}, 6, rgb(90, 90, 90));
            r.polygon({{22, 94}, {90, 78}, {22, 60}}, rgb(60, 200, 90));
    }
    return img;
}

Image uiShape(int kind) {
    // The round button needs a square picture, or its circle would sit in the left part of a wide
    // one.
    Image img(kind == 2 ? 160 : 240, 160);
    Raster r(img);
    switch (kind) {
        case 0:  // button
            r.roundRect({0, 0, 240, 160}, 40, rgb(200, 120, 30));
            r.roundRect({6, 10, 228, 144}, 36, rgb(255, 190, 60));
            break;
        case 1:  // panel
            r.roundRect({0, 0, 240, 160}, 30, rgb(90, 60, 40, 235));
            r.roundRect({8, 8, 224, 144}, 24, rgb(255, 245, 225, 245));
            break;
        default:  // round button
            r.circle({80, 80}, 78, rgb(30, 30, 40, 150));
            r.circle({80, 80}, 70, rgb(255, 255, 255, 200));
    }
    return img;
}

// A thick arc from one angle to another (degrees, counter-clockwise positive), as short lines.
void arc(Raster& r, Vec2 centre, float radius, float from, float to, float width, Color32 c) {
    // The standard sine and cosine take radians, while the callers give degrees.
    constexpr float kRad = 3.14159265f / 180;
    // The number of pieces is fixed whatever the angle: the hook's 200 degrees become pieces of
    // 12.5 degrees each.
    int steps = 16;
    Vec2 last{centre.x + radius * std::cos(from * kRad), centre.y + radius * std::sin(from * kRad)};
    for (int i = 1; i <= steps; ++i) {
        // Interpolating from one angle to the other also handles an end below the start, which
        // makes the arc run clockwise, as the hook icon needs.
        float a = (from + (to - from) * float(i) / float(steps)) * kRad;
        Vec2 next{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        r.line(last, next, width, c);
        // Two thick lines meeting at an angle leave a notch on the outer side; a disc as wide as
        // the line fills it and rounds off the far end.
        r.circle(next, width / 2, c);
        last = next;
    }
}

// The kind is the index into the icons list in generateArt, so the two orders must stay the same.
// Values above 5 draw the clone.
Image icon(int kind) {
    Image img(128, 128);
    Raster r(img);
    Color32 ink = rgb(60, 60, 70);
    switch (kind) {
        case 0:
            r.polygon({{20, 64}, {90, 110}, {90, 18}}, ink);
            break;  // left
        case 1:
            r.polygon({{108, 64}, {38, 110}, {38, 18}}, ink);
            break;  // right
        case 2:
            r.polygon({{64, 112}, {18, 52}, {110, 52}}, ink);  // jump
            r.line({64, 16}, {64, 60}, 22, ink);
            break;
        case 3:  // hammer: handle and head
            r.line({34, 18}, {74, 86}, 14, ink);
            r.polygon({{40, 78}, {88, 110}, {108, 78}, {60, 46}}, ink);
            break;
        case 4:  // hook: rope, shank and a curved point
            r.line({64, 122}, {64, 96}, 6, ink);
            r.circle({64, 94}, 9, ink);
            r.line({64, 90}, {64, 50}, 12, ink);
            // Starts at angle 0, the point (48 + 16, 50) = (64, 50), exactly where the shank ends.
            // It then runs clockwise under the centre and up to about (33, 55), where the barb is
            // drawn over its end.
            arc(r, {48, 50}, 16, 0, -200, 12, ink);
            r.polygon({{18, 62}, {40, 58}, {30, 80}}, ink);
            break;
        case 5:  // switch body: two arrows chasing round a circle
            // Each arc covers 150 degrees, which leaves a gap of 30 degrees at both sides between
            // one arc and the next.
            arc(r, {64, 64}, 36, 200, 350, 12, ink);
            arc(r, {64, 64}, 36, 20, 170, 12, ink);
            r.polygon({{86, 36}, {112, 58}, {112, 28}}, ink);
            // The first arrowhead turned half round the centre (64, 64): every corner is 128 minus
            // the matching one, for example (86, 36) becomes (42, 92).
            r.polygon({{42, 92}, {16, 70}, {16, 100}}, ink);
            break;
        default:  // clone: a second body stepping out behind the first
            // The half-transparent body has to be drawn first, so that the solid one in front
            // covers part of it.
            r.circle({80, 70}, 32, rgb(60, 60, 70, 120));
            r.circle({50, 58}, 34, ink);
            r.circle({40, 66}, 6, rgb(255, 255, 255));
            r.circle({60, 66}, 6, rgb(255, 255, 255));
            r.line({96, 104}, {120, 104}, 8, ink);
            r.line({108, 92}, {108, 116}, 8, ink);
    }
    return img;
}

Image sky() {
    Image img(64, 256);
    Raster(img).gradient(rgb(200, 235, 250), rgb(90, 160, 230));
    return img;
}

Image cloud() {
    Image img(256, 128);
    Raster r(img);
    for (auto [x, y, rad] : std::array<std::array<float, 3>, 4>{
             {{70, 50, 40}, {125, 70, 52}, {185, 52, 42}, {128, 40, 40}}})
        r.circle({x, y}, rad, rgb(255, 255, 255, 230));
    return img;
}

Image blob(int w, int h, Color32 c, Color32 mark, int marks) {
    Image img(w, h);
    Raster r(img);
    r.ellipse({w / 2.0f, h / 2.0f}, {w / 2.0f - 2, h / 2.0f - 2}, c);
    for (int i = 0; i < marks; ++i)
        r.circle({w * (0.3f + 0.2f * i), h * 0.6f}, std::min(w, h) * 0.08f, mark);
    return img;
}

Image emoji(int i) {
    Image img(128, 128);
    Raster r(img);
    r.circle({64, 64}, 60, rgb(250, 210, 60));
    Color32 ink = rgb(60, 40, 20);
    r.circle({44, 76}, 8, ink);
    r.circle({84, 76}, 8, ink);
    // Each face its own mouth, so the twelve tell apart at a glance.
    float curve = (i % 4) * 8.0f - 12;
    // The curve runs through -12, -4, 4 and 12 and repeats every four faces. At -12 the middle of
    // the mouth is at y = 52 and the corners at 34, a frown; at 12 the middle is at 28 and the
    // corners at 46, a smile.
    r.line({40, 40 + curve * 0.5f}, {64, 40 - curve}, 6, ink);
    r.line({64, 40 - curve}, {88, 40 + curve * 0.5f}, 6, ink);
    // Faces with the same mouth differ by this disc. The first four have none, and from there its
    // radius grows by one per face, from 12 for face 4 to 19 for face 11.
    if (i >= 4) r.circle({64, 112}, 8 + i, rgb(230, 60, 60, 200));
    return img;
}

Image frames(Color32 c, int frame) {
    Image img(128, 128);
    Raster r(img);
    // Each frame is 15 percent larger than the first: 1, 1.15, 1.3 and 1.45. The base stays on y =
    // 10 while the scale changes, so the flame grows upwards from a fixed foot.
    float k = 1 + 0.15f * frame;
    r.polygon({{64 - 40 * k, 10}, {64 + 40 * k, 10}, {64, 10 + 90 * k}}, c);
    r.circle({64, 40}, 26 * k, darker(c, 0.8f));
    return img;
}

// Creatures, 128 × 128, facing right. `frame` animates: legs, mouth, spikes.
Image dog(int frame) {
    Image img(128, 128);
    Raster r(img);
    Color32 fur = rgb(170, 120, 70), dark = darker(fur, 0.5f);
    // Only frame 1 moves the legs. The upper ends stay where they are and the lower ends of each
    // pair go 10 pixels apart to either side, which makes a stride.
    float leg = frame == 1 ? 10 : 0;
    for (float x : {36.0f, 88.0f}) {
        r.line({x - leg, 8}, {x, 40}, 12, dark);
        r.line({x + 8 + leg, 8}, {x + 8, 40}, 12, dark);
    }
    r.ellipse({62, 52}, {44, 24}, dark);
    r.ellipse({62, 52}, {40, 20}, fur);
    r.circle({100, 76}, 22, dark);
    r.circle({100, 76}, 18, fur);
    r.ellipse({88, 94}, {8, 14}, dark);
    r.circle({106, 82}, 4, rgb(20, 20, 20));
    // Frame 2 draws the open mouth with a tooth in place of the nose; its legs stand as in frame
    // 0.
    if (frame == 2) {
        r.polygon({{104, 66}, {126, 58}, {124, 72}}, rgb(200, 40, 40));
        r.polygon({{108, 70}, {112, 62}, {116, 69}}, rgb(255, 255, 255));
    } else {
        r.circle({118, 72}, 5, rgb(30, 30, 30));
    }
    r.line({18, 58}, {4, 80}, 8, dark);
    return img;
}

Image spiky(Color32 body, int spikes, float inner, float outer, int frame) {
    Image img(128, 128);
    Raster r(img);
    const float pi = 3.14159265f;
    for (int i = 0; i < spikes; ++i) {
        // The odd frame is turned by half the distance between two spikes. With 12 spikes they are
        // 30 degrees apart, so frame 1 is turned by 15 degrees and its spikes fall between those
        // of frame 0.
        float a = 2 * pi * (i + 0.5f * frame) / spikes;
        float b = a + pi / spikes;
        r.polygon({{64 + inner * std::cos(a - 0.15f), 64 + inner * std::sin(a - 0.15f)},
                   {64 + outer * std::cos(a + pi / (2 * spikes)),
                    64 + outer * std::sin(a + pi / (2 * spikes))},
                   {64 + inner * std::cos(b), 64 + inner * std::sin(b)}},
                  darker(body, 0.55f));
    }
    // Drawn after the spikes to cover their roots: these lie at the inner radius and this disc
    // reaches 2 pixels further. The lighter disc on top leaves a rim 4 pixels wide.
    r.circle({64, 64}, inner + 2, darker(body, 0.6f));
    r.circle({64, 64}, inner - 2, body);
    r.circle({80, 72}, 6, rgb(255, 255, 255));
    r.circle({82, 73}, 3, rgb(20, 20, 20));
    return img;
}

Image hedgehog(int frame) {
    Image img(128, 128);
    Raster r(img);
    Color32 spikes = rgb(110, 80, 50);
    for (int i = 0; i < 7; ++i) {
        float x = 22 + 12 * i;
        // The middle spike is the highest and each step outwards loses 4: 88, 92, 96, 100, 96, 92,
        // 88. In the second frame the tips lean 4 pixels to the right over unmoved bases.
        r.polygon(
            {{x - 10, 48}, {x + (frame ? 4.0f : 0.0f), 100 - 4.0f * std::abs(i - 3)}, {x + 10, 48}},
            spikes);
    }
    // Covers the bases of the spikes, which end at y = 48 inside this ellipse, so it has to come
    // after them.
    r.ellipse({64, 44}, {46, 28}, rgb(200, 160, 120));
    r.circle({104, 40}, 14, rgb(220, 180, 140));
    r.circle({116, 40}, 4, rgb(30, 30, 30));
    r.circle({104, 46}, 3, rgb(20, 20, 20));
    // The second frame lifts the lower ends of the feet by 4 pixels while their upper ends stay at
    // y = 22.
    for (float x : {40.0f, 84.0f}) r.line({x, 6 + (frame ? 4.0f : 0.0f)}, {x, 22}, 8, spikes);
    return img;
}

Image fly(bool right, int frame) {
    Image img(128, 128);
    Raster r(img);
    // Half the height of the wings. They grow taller around the same centre from one frame to the
    // other, which reads as flapping.
    float wing = frame ? 30 : 18;
    r.ellipse({50, 76}, {24, wing}, rgb(200, 220, 240, 170));
    r.ellipse({78, 76}, {24, wing}, rgb(200, 220, 240, 170));
    r.ellipse({64, 56}, {30, 20}, rgb(40, 60, 40));
    // The eye is the only thing that differs between the two directions. 88 and 40 lie equally far
    // from the middle, and the highlight moves 3 pixels the way the fly is facing.
    float eye = right ? 88 : 40;
    r.circle({eye, 62}, 10, rgb(200, 30, 30));
    r.circle({eye + (right ? 3.0f : -3.0f), 64}, 4, rgb(255, 255, 255));
    return img;
}

Image ghostBody() {
    Image img(128, 128);
    Raster r(img);
    Color32 c = rgb(235, 240, 255, 210);
    r.circle({64, 74}, 44, c);
    r.roundRect({20, 30, 88, 46}, 6, c);
    // Four discs of radius 11, their centres 22 apart, just touch one another. Together they run
    // from x = 20 to 108, exactly the width of the block above them, and give it a scalloped hem.
    for (int i = 0; i < 4; ++i) r.circle({31 + 22.0f * i, 30}, 11, c);
    return img;
}

// Has the same 128 × 128 size as ghostBody and places the face in the coordinates of that picture,
// so the two line up when drawn at the same spot. A change of size in one needs the same in the
// other.
Image ghostEyes() {
    Image img(128, 128);
    Raster r(img);
    for (float x : {46.0f, 78.0f}) r.ellipse({x, 82}, {9, 13}, rgb(20, 20, 40));
    r.ellipse({62, 56}, {10, 7}, rgb(60, 20, 40));
    return img;
}

}  // namespace

// Returns the number of pictures, not counting the index, or -1 when something could not be
// written. The error text may be null and is filled in only on failure. Pictures written before a
// failure stay on disk.
int generateArt(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    // The error code is not looked at here: without a directory the files below cannot be opened,
    // and that ends in the same -1.
    std::filesystem::create_directories(dir, ec);
    int written = 0;
    // Made an object explicitly, because a default json value is null and would be written as the
    // word null if no picture had a pivot of its own.
    nlohmann::json sheet = nlohmann::json::object();
    bool ok = true;
    auto save = [&](const std::string& name, const Image& img, Vec2 pivot = {0.5f, 0.5f}) {
        auto bytes = encodePng(img);
        std::ofstream out(dir / (name + ".png"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Once false it stays false, so a single failed picture fails the whole run even if later
        // ones succeed.
        if (!out) ok = false;
        ++written;
        // Centred pictures are left out of the index, so whoever reads it has to take a missing
        // entry as (0.5, 0.5).
        if (!(pivot == Vec2{0.5f, 0.5f})) sheet[name] = {{"pivot", {pivot.x, pivot.y}}};
    };
    // Pads to two digits, 7 to 07 while 12 stays 12, so the numbered files sort in order.
    auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
    for (size_t i = 0; i < kLooks.size(); ++i) {
        // The zero is part of the text here, so this naming gives two digits only for looks 0 to
        // 9.
        std::string base = "look0" + std::to_string(i);
        save(base + ".active", body(kLooks[i], Eyes::Open));
        save(base + ".notactive", body(kLooks[i], Eyes::Sleepy));
        save(base + ".dizz", body(kLooks[i], Eyes::Dizzy));
        save(base + ".foot", foot(kLooks[i]));
        save(base + ".foot.front", foot(kLooks[i]));
        Image back = foot(kLooks[i]);
        // Darkens the finished picture pixel by pixel, so outline and fill go down together and
        // the back foot keeps the exact shape of the front one.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                back.setPixel(x, y, darker(back.pixel(x, y), 0.8f));
        save(base + ".foot.back", back);
    }
    // Sixteen hammer slots: the eight offered models, then spares in the same shapes.
    for (int i = 0; i < 16; ++i) {
        // The remainder wraps round the table of eight: slot 8 looks like slot 0 and slot 15 like
        // slot 7.
        save("hammer" + two(i), hammer(kHammers[static_cast<size_t>(i) % kHammers.size()]),
             {0.5f, 0.08f});
        save("hammer" + two(i) + ".shadow", blob(200, 60, rgb(0, 0, 0, 90), {}, 0));
    }
    save("hammer.lamp", blob(96, 96, rgb(255, 230, 120), rgb(255, 255, 255), 1));
    save("shadow", blob(240, 70, rgb(0, 0, 0, 90), {}, 0));
    // A picture needed only once is drawn by a lambda that is called on the spot, and save
    // receives its result.
    save("thorn", [] {
        Image img(40, 80);
        Raster(img).polygon({{4, 0}, {36, 0}, {20, 80}}, rgb(120, 90, 60));
        return img;
    }());
    for (int i = 0; i < 12; ++i) save("emoji" + two(i), emoji(i));
    for (int i = 0; i < 4; ++i) {
        // The number of marks goes 1, 2, 3 and back to 1 over the four pictures.
        save("water.split" + std::to_string(i),
             blob(120, 80, rgb(80, 160, 240, 200), rgb(255, 255, 255, 180), i % 3 + 1));
        save("fire" + std::to_string(i), frames(rgb(250, 120, 30, 230), i));
        save("smoke" + std::to_string(i),
             blob(110 + 10 * i, 110 + 10 * i, rgb(150, 150, 150, 160), rgb(200, 200, 200, 160), 2));
    }
    // Shares the growing flame shape with the fire and differs only in colour, so a change to
    // frames alters both effects.
    for (int i = 0; i < 3; ++i)
        save("electricity" + std::to_string(i), frames(rgb(120, 200, 255, 220), i));
    save("water.hit", blob(140, 90, rgb(60, 140, 230, 200), rgb(255, 255, 255, 200), 3));
    save("merge.marker", blob(64, 64, rgb(255, 100, 200), rgb(255, 255, 255), 1));
    save("ice.block", [] {
        Image img(200, 200);
        Raster r(img);
        r.roundRect({0, 0, 200, 200}, 24, rgb(170, 220, 250, 170));
        r.line({30, 150}, {80, 170}, 8, rgb(255, 255, 255, 200));
        return img;
    }());
    save("help.sign", [] {
        Image img(100, 100);
        Raster r(img);
        r.circle({50, 50}, 46, rgb(230, 40, 40));
        r.line({50, 35}, {50, 82}, 12, rgb(255, 255, 255));
        r.circle({50, 20}, 7, rgb(255, 255, 255));
        return img;
    }());
    save("gauge.fill", Image(100, 20, rgb(90, 220, 90)));
    save("aim.marker", [] {
        Image img(100, 100);
        Raster r(img);
        r.circle({50, 50}, 46, rgb(255, 60, 60, 200));
        r.circle({50, 50}, 30, rgb(255, 255, 255, 220));
        r.circle({50, 50}, 12, rgb(255, 60, 60, 230));
        return img;
    }());
    save("ground.forest", tile(rgb(90, 190, 70), rgb(150, 100, 60), false));
    save("gou.forest", tile(rgb(150, 150, 160), rgb(110, 110, 120), true));
    // Stretched over whole levels, so only horizontal strata: they stay lines at any width.
    save("ground.earth", [] {
        Image img(64, 64, rgb(120, 80, 50));
        img.fillRect(0, 40, 64, 6, rgb(108, 71, 44));
        img.fillRect(0, 12, 64, 8, rgb(100, 66, 41));
        return img;
    }());
    save("ground.snow", tile(rgb(245, 250, 255), rgb(150, 170, 200), false));
    save("zone.water", zone(rgb(60, 140, 230, 150), 0));
    save("zone.fire", zone(rgb(230, 80, 30, 170), 1));
    save("zone.wind", zone(rgb(160, 220, 230, 110), 2));
    // The names stand in the order of the cases in prop, whose default branch draws the eighth. A
    // new prop needs a case there, a name here and a higher limit in the loop.
    const char* props[] = {"prop.box",      "prop.barrel", "prop.bomb",  "prop.mine",
                           "prop.mushroom", "prop.spikes", "prop.plank", "prop.flag"};
    for (int i = 0; i < 8; ++i) save(props[i], prop(i));
    save("ui.button", uiShape(0));
    save("ui.panel", uiShape(1));
    save("ui.round", uiShape(2));
    // In the order of the cases in icon, with the clone last as its default.
    const char* icons[] = {"icon.left", "icon.right",  "icon.jump", "icon.hammer",
                           "icon.hook", "icon.switch", "icon.clone"};
    for (int i = 0; i < 7; ++i) save(icons[i], icon(i));
    for (int i = 0; i < 3; ++i) save("dog" + std::to_string(i), dog(i));
    for (int i = 0; i < 2; ++i) {
        save("haidan" + std::to_string(i), spiky(rgb(120, 60, 160), 12, 30, 60, i));
        save("ciwei" + std::to_string(i), hedgehog(i));
        save("fly.left" + std::to_string(i), fly(false, i));
        save("fly.right" + std::to_string(i), fly(true, i));
    }
    save("ghost.body", ghostBody());
    save("ghost.eyes", ghostEyes());
    save("prop.cross", [] {
        Image img(100, 100);
        Raster r(img);
        r.roundRect({40, 4, 20, 92}, 4, rgb(230, 200, 90));
        r.roundRect({16, 56, 68, 18}, 4, rgb(230, 200, 90));
        return img;
    }());
    save("prop.post", [] {
        Image img(64, 128);
        Raster r(img);
        r.roundRect({20, 0, 24, 120}, 6, rgb(110, 80, 50));
        r.circle({32, 110}, 12, rgb(150, 150, 160));
        return img;
    }());
    // These sets share one directory and one name space with the pictures above. A name used twice
    // would replace the earlier file without any message and still be counted twice.
    for (auto& [name, img] : loginArt()) save(name, img);
    for (auto& [name, img] : paintArt()) save(name, img);
    for (auto& [name, img] : propArt()) save(name, img);
    for (auto& [name, img] : blastArt()) save(name, img);
    for (auto& [name, img] : levelArt()) save(name, img);
    save("bg.sky", sky());
    save("bg.cloud", cloud());
    // Written last, when all the pivots have been collected. The keys come out sorted, so an
    // unchanged set of pictures gives the same file again.
    std::ofstream index(dir / "sprites.json", std::ios::trunc);
    index << sheet.dump(1) << "\n";
    // The one place where failures are reported, covering the pictures as well as the index.
    if (!ok || !index) {
        if (error) *error = "cannot write pictures into " + dir.string();
        return -1;
    }
    return written;
}

}  // namespace hh::assetgen
