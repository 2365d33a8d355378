/*
 * Draws small scenes with a headless renderer and compares the pixels read back, either with known
 * colours or with a second way of drawing the same scene. Drawing goes to a surface set as the
 * target; the target is reset before the surface is turned into a sprite and painted to a canvas
 * for reading. Several tests repeat a draw over whole frames, from BeginDraw to EndDraw, because
 * the renderer keeps copies of looks that recur and drops them by frames gone by. Colour, alpha
 * and the alpha-write switch stay set between draws, so the tests put them back before a step that
 * must not feel them. Comparisons of blended pixels allow a difference of 2 per channel for
 * rounding.
 */
#include "engine/backend/sdl/sdl_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"

namespace {

// A failure is recorded here but the null pointer is still returned, so callers assert on it
// before use.
std::unique_ptr<eng::SdlGraphics> Headless() {
  std::string error;
  auto g = eng::MakeHeadlessGraphics(64, 32, &error);
  EXPECT_TRUE(g) << error;
  return g;
}

// Reads a surface by way of a temporary sprite, which is deleted again so that it doesn't pile up.
// The result is row by row, pixel (x, y) at y * w + x, as 0xAARRGGBB. It is copied into the vector
// because the canvas ends with this function.
std::vector<std::uint32_t> Pixels(eng::Graphics& g, int surface, int w, int h) {
  const int spr = g.SpriteFromSurface(surface, 0, 0, w, h);
  eng::Canvas c(w, h);
  g.sprite(spr)->paint(c, 0);
  g.DeleteSprite(spr);
  return {c.data(), c.data() + w * h};
}

// Frame 0 green, frame 1 red, side by side in one texture.
const bool g_two_frames = [] {
  // The initialiser of this namespace-scope constant runs before main, so the sprite is registered
  // before a test asks for it by name.
  eng::SpriteDef d;
  d.number = 93001;
  d.name = "t_green_red";
  d.width = 10;
  d.height = 4;
  d.frames = 2;
  d.paint = [](eng::Canvas& c, int frame) { c.Fill(frame == 0 ? 0x00FF00 : 0xFF0000); };
  eng::SpriteRegistry::Add(d);
  return true;
}();

TEST(SdlGraphics, APartEndingOnItsFramesEdgeStaysInsideIt) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const int s = g->CreateSurface(24, 4);
  ASSERT_TRUE(g->SetTarget(s));
  g->Clear(eng::kBlack, 1);
  // Columns 4.5 to 10 of frame 0, four times wider: 0 to 22.
  g->DrawSpritePart(g->FindSprite("t_green_red"), 0, 4.5, 0, 5.5, 4, 0, 0, 4, 1);
  g->ResetTarget();
  const std::vector<std::uint32_t> px = Pixels(*g, s, 24, 4);
  // Column 20 samples the texture at 4.5 + 20.5 / 4 = 9.625. A linear filter left unchecked would
  // take an eighth of its colour there from column 10, which is the red frame.
  for (int x : {1, 10, 20}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(px[x] & 0xFFFFFF, 0x00FF00u) << "no column of the next frame";
  }
}

TEST(SdlGraphics, AlphaWritesOffKeepTheSurfacesShape) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const int s = g->CreateSurface(10, 10);
  ASSERT_TRUE(g->SetTarget(s));
  g->Clear(eng::kBlack, 0);
  g->SetColor(eng::kWhite);
  g->DrawRect(0, 0, 5, 10);  // the left half is the shape
  // From here on draws change colour only. The red covers the full surface, yet its right half has
  // to keep the alpha of 0 from the clear.
  g->SetAlphaWrite(false);
  g->SetColor(eng::MakeColor(255, 0, 0));
  g->DrawRect(0, 0, 10, 10);
  g->SetAlphaWrite(true);
  g->ResetTarget();
  const std::vector<std::uint32_t> px = Pixels(*g, s, 10, 10);
  // Row 5, column 2 lies in the white half; column 8 of the same row lies outside it.
  EXPECT_EQ(px[5 * 10 + 2], 0xFFFF0000u) << "inside the shape: recoloured, opaque";
  EXPECT_EQ(px[5 * 10 + 8] >> 24, 0u) << "outside: still transparent";
}

TEST(SdlGraphics, SurfacesReadBackWhatWasDrawn) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const int s = g->CreateSurface(4, 4);
  g->SetTarget(s);
  g->Clear(eng::MakeColor(10, 20, 30), 1);
  g->ResetTarget();
  const std::vector<std::uint32_t> px = Pixels(*g, s, 4, 4);
  // 10, 20 and 30 are 0A, 14 and 1E in hex, below a full alpha of FF. This pins the channel order
  // that the other tests rely on.
  EXPECT_EQ(px[0], 0xFF0A141Eu);
  g->ResizeSurface(s, 8, 2);
  EXPECT_EQ(g->SurfaceWidth(s), 8);
  EXPECT_EQ(Pixels(*g, s, 8, 2)[0] >> 24, 0u) << "a resized surface starts empty";
  EXPECT_EQ(g->CreateSurface(100000, 10), eng::kNoSurface) << "beyond what can be made";
  // The old picture isn't kept as a fallback: after a failed resize the number is no longer valid,
  // so a caller has to check SurfaceExists.
  g->ResizeSurface(s, 100000, 10);
  EXPECT_FALSE(g->SurfaceExists(s)) << "a failed resize loses the surface";
}

TEST(SdlGraphics, TextMeasuresWithRealFonts) {
  eng::FontRegistry::Add({"t_dejavu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 20});
  auto g = Headless();
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->SetFont("t_dejavu"));
  const double one = g->TextWidth("HELLO");
  EXPECT_GT(one, 30);
  // The width of a text is that of its widest line, so a shorter second line adds nothing.
  EXPECT_DOUBLE_EQ(g->TextWidth("HELLO\nHI"), one);
  EXPECT_GT(g->TextHeight("a\nb"), g->TextHeight("a"));
}

TEST(SdlGraphics, ScreenshotNeedsAFrameThenWritesAPng) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const std::string path = ::testing::TempDir() + "/ruq_sdl_test.png";
  // A picture left by an earlier run would make the later check of the file's size pass without a
  // new write.
  std::filesystem::remove(path);
  EXPECT_FALSE(g->SaveScreenshot(path)) << "no frame yet";
  // Set before the frame begins, as last_frame and the screenshot are read only after EndDraw.
  g->SetKeepFrames(true);
  eng::World world;
  g->BeginDraw(world);
  g->SetColor(eng::MakeColor(0, 0, 255));
  g->DrawRect(0, 0, 64, 32);
  g->EndDraw(world);
  ASSERT_EQ(g->last_frame().size(), 64u * 32u);
  // Index 100 is row 1, column 36 of a frame 64 wide.
  EXPECT_EQ(g->last_frame()[100], 0xFF0000FFu);
  EXPECT_TRUE(g->SaveScreenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  // And reads back as a sprite, origin top-left.
  const int spr = g->SpriteFromFile(path);
  ASSERT_GE(spr, 0);
  EXPECT_EQ(g->SpriteWidth(spr), 64);
  EXPECT_EQ(g->sprite(spr)->xorigin, 0);
  eng::Canvas c(64, 32);
  g->sprite(spr)->paint(c, 0);
  EXPECT_EQ(c.at(10, 10), 0xFF0000FFu);
  EXPECT_EQ(g->SpriteFromFile(path + ".missing"), eng::kNoSprite);
}

}  // namespace

namespace {

TEST(SdlGraphics, DriftingColourSetsDoNotPileUp) {
  eng::SpriteDef d;
  d.number = 93001;
  d.name = "t_drift";
  d.width = d.height = 4;
  d.paint = [](eng::Canvas& c, int) { c.Fill(0xFFFFFF); };
  eng::SpriteRegistry::Add(d);
  eng::FontRegistry::Add(
      {"t_dejavu_small", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 10});
  auto g = Headless();
  ASSERT_TRUE(g);
  eng::World world;
  g->SetFont("t_dejavu_small");
  // Each frame brings a colour set and a text not seen before. A cache that never let go would
  // hold 400 of each at the end, twice the limit checked below.
  for (int frame = 0; frame < 400; ++frame) {
    g->BeginDraw(world);
    g->SetReplaceColors({{0xFFFFFF, 1, static_cast<eng::Color>(frame), 1}});
    g->DrawSprite(93001, 0, 10, 10);
    g->ResetReplaceColors();
    g->DrawText(0, 0, std::to_string(frame));
    g->EndDraw(world);
  }
  EXPECT_LT(g->cached_looks(), 200u);
  EXPECT_LT(g->cached_texts(), 200u);
  // Guards against passing the limits by emptying the cache each frame.
  EXPECT_GT(g->cached_looks(), 0u) << "recent sets stay";
}

}  // namespace

namespace {

// Soft edges everywhere: every pixel's alpha and colour differ.
const bool g_soft = [] {
  eng::SpriteDef d;
  d.number = 93010;
  d.name = "t_soft";
  d.width = d.height = 12;
  d.paint = [](eng::Canvas& c, int) {
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        // Alpha runs from 40 to 238, so no pixel is fully clear or fully opaque. At x = 3, y = 5
        // it is 40 + 18 * 8 = 184, with red 60 and green 100. Such pixels show up a copy that was
        // blended once too often.
        const std::uint32_t a = 40 + 18 * ((x + y) % 12);
        c.data()[y * 12 + x] = (a << 24) | (x * 20u << 16) | (y * 20u << 8) | 0x80u;
      }
    }
  };
  eng::SpriteRegistry::Add(d);
  return true;
}();

// The largest difference of one channel between two pictures.
int MaxChannelDiff(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  // Pictures of different sizes start at the largest possible difference, so they can't pass as
  // equal on the part they share.
  int most = a.size() == b.size() ? 0 : 255;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      // Each channel becomes an int before the subtraction; unsigned, 3 - 5 would wrap to a huge
      // number.
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                     static_cast<int>((b[i] >> shift) & 255)));
    }
  }
  return most;
}

// Draws into a fresh surface over a half-transparent ground, one frame; the
// pixels drawn.
template <class Draw>
std::vector<std::uint32_t> FrameOnGround(eng::SdlGraphics& g, eng::World& world, Draw draw) {
  // Each call is one full frame to the renderer, which is what its count of repeated draws goes
  // by. The surface is new each time, so nothing from the last call shows through, and its
  // half-transparent ground makes errors in alpha visible as well as errors in colour.
  const int s = g.CreateSurface(48, 40);
  g.BeginDraw(world);
  g.SetTarget(s);
  g.Clear(eng::MakeColor(30, 60, 90), 0.5);
  draw();
  g.ResetTarget();
  g.EndDraw(world);
  // Read after the frame has ended and before the surface is freed.
  std::vector<std::uint32_t> px = Pixels(g, s, 48, 40);
  g.FreeSurface(s);
  return px;
}

// Compares a look drawn directly with the same look drawn from the copy the renderer keeps once it
// has recurred. The first frame gives the direct picture, two more make the look recur, and the
// fourth has to use the copy.
TEST(SdlGraphics, RepeatedScaledTintedDrawsLookTheSameFromTheirKeptCopies) {
  auto g = Headless();
  ASSERT_TRUE(g);
  eng::World world;
  const int soft = g->FindSprite("t_soft");
  // Each row is source x, y, width and height, then the place and the two scales. The parts meet
  // without gap or overlap: the middle column starts at 6 and is 4 * 7 = 28 wide, so the last
  // starts at 34; the middle row starts at 7 and is 4 * 6 = 24 high, so the last starts at 31.
  const eng::Graphics::SpritePart nine[] = {
      {0, 0, 4, 4, 2, 3, 1, 1},  {4, 0, 4, 4, 6, 3, 7, 1},  {8, 0, 4, 4, 34, 3, 1, 1},
      {0, 4, 4, 4, 2, 7, 1, 6},  {4, 4, 4, 4, 6, 7, 7, 6},  {8, 4, 4, 4, 34, 7, 1, 6},
      {0, 8, 4, 4, 2, 31, 1, 1}, {4, 8, 4, 4, 6, 31, 7, 1}, {8, 8, 4, 4, 34, 31, 1, 1}};
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"scaled", [&] { g->DrawSprite(soft, 0, 3, 4, 2.5, 3); }},
      {"tinted", [&] { g->DrawSprite(soft, 0, 3, 4, 1, 1, 0, eng::MakeColor(255, 120, 40)); }},
      {"scaled, tinted, fading",
       [&] { g->DrawSprite(soft, 0, 5, 2, 3, 2, 0, eng::MakeColor(90, 200, 255), 0.6); }},
      {"nine parts as one picture",
       [&] { g->DrawSpriteParts(soft, 0, nine, 9, eng::MakeColor(200, 255, 100), 1); }},
      {"nine parts, fading", [&] { g->DrawSpriteParts(soft, 0, nine, 9, eng::kWhite, 0.4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint32_t> direct = FrameOnGround(*g, world, c.draw);
    // Drawn in three frames in a row: kept from then on.
    for (int k = 0; k < 2; ++k) FrameOnGround(*g, world, c.draw);
    // Taken before the fourth frame, so that a copy made anew in it would show as a higher count.
    // The cases share one renderer, so the count may include copies of earlier cases.
    const std::size_t kept = g->cached_copies();
    const std::vector<std::uint32_t> copied = FrameOnGround(*g, world, c.draw);
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(g->cached_copies(), kept) << "the copy is reused, not made again";
    // Only the renderer's own rounding of soft pixels may differ.
    EXPECT_LE(MaxChannelDiff(direct, copied), 2);
  }
}

// A kept copy must not have the draw's alpha baked in, or a fade would need a new copy for each
// step.
TEST(SdlGraphics, AKeptCopyServesWhileItsDrawFades) {
  // The first part is 6 * 3 = 18 wide from 4 and ends at 22, where the second begins, so the two
  // can be kept as one picture.
  const eng::Graphics::SpritePart two[] = {{0, 0, 6, 12, 4, 4, 3, 2}, {6, 0, 6, 12, 22, 4, 3, 2}};
  struct Case {
    const char* what;
    std::function<void(eng::Graphics&, double alpha)> draw;
  };
  const Case cases[] = {
      {"a sprite",
       [](eng::Graphics& g, double a) {
         g.DrawSprite(g.FindSprite("t_soft"), 0, 6, 5, 2.5, 2, 0, eng::MakeColor(255, 90, 0), a);
       }},
      {"parts",
       [&](eng::Graphics& g, double a) {
         g.DrawSpriteParts(g.FindSprite("t_soft"), 0, two, 2, eng::MakeColor(0, 160, 255), a);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World world;
    // This renderer draws the faded look once and nothing else, so its picture can't come from a
    // copy.
    auto fresh = Headless();
    auto g = Headless();
    ASSERT_TRUE(fresh && g);
    const std::vector<std::uint32_t> expected =
        FrameOnGround(*fresh, world, [&] { c.draw(*fresh, 0.45); });
    // Three frames at full alpha make the copy; the frame at 0.45 below is the first to ask for
    // another alpha.
    for (int k = 0; k < 3; ++k) FrameOnGround(*g, world, [&] { c.draw(*g, 1); });
    const std::size_t kept = g->cached_copies();
    ASSERT_GT(kept, 0u);
    const std::vector<std::uint32_t> faded = FrameOnGround(*g, world, [&] { c.draw(*g, 0.45); });
    EXPECT_LE(MaxChannelDiff(expected, faded), 2);
    EXPECT_EQ(g->cached_copies(), kept) << "one frame of a fade makes no copy";
  }
}

TEST(SdlGraphics, OverlappingPartsAreDrawnOneByOne) {
  auto g = Headless();
  ASSERT_TRUE(g);
  eng::World world;
  const int soft = g->FindSprite("t_soft");
  // Both halves over the same pixels: each blends in turn.
  const eng::Graphics::SpritePart twice[] = {{0, 0, 12, 12, 4, 4, 2, 2},
                                             {0, 0, 12, 12, 10, 4, 2, 2}};
  // The first part covers columns 4 to 28 and the second 10 to 34. Where they share 10 to 28 the
  // soft pixels blend twice, which a single merged picture would have to reproduce.
  const auto draw = [&] { g->DrawSpriteParts(soft, 0, twice, 2, eng::kWhite, 1); };
  const std::vector<std::uint32_t> first = FrameOnGround(*g, world, draw);
  for (int k = 0; k < 3; ++k) FrameOnGround(*g, world, draw);
  const std::vector<std::uint32_t> later = FrameOnGround(*g, world, draw);
  EXPECT_LE(MaxChannelDiff(first, later), 2);
  // Two separate calls give the reference, so the test doesn't just compare the parts call with
  // itself.
  const std::vector<std::uint32_t> one = FrameOnGround(*g, world, [&] {
    g->DrawSpritePart(soft, 0, 0, 0, 12, 12, 4, 4, 2, 2);
    g->DrawSpritePart(soft, 0, 0, 0, 12, 12, 10, 4, 2, 2);
  });
  EXPECT_LE(MaxChannelDiff(one, later), 2) << "as two separate parts";
}

// A copy costs memory and a draw of its own, so looks that change or are marked as passing must
// not earn one.
TEST(SdlGraphics, DrawsThatDoNotRepeatKeepNothing) {
  auto g = Headless();
  ASSERT_TRUE(g);
  eng::World world;
  const int soft = g->FindSprite("t_soft");
  for (int frame = 0; frame < 50; ++frame) {
    g->BeginDraw(world);
    // The scale goes from 1 to 5.9 in steps of 0.1, so no two frames ask for the same look.
    g->DrawSprite(soft, 0, 10, 10, 1 + 0.1 * frame, 1);  // a growing punch
    // An animation that holds its last look for one frame when it restarts.
    g->DrawSprite(soft, 0, 30, 10, 1.5 + 0.2 * (frame % 10 == 9 ? frame - 1 : frame), 1);
    g->SetTransientDraws(true);  // a particle's look
    // This look is the same in all 50 frames and would be kept if the transient switch were off.
    g->DrawSprite(soft, 0, 10, 10, 2, 2, 0, eng::MakeColor(255, 0, 0));
    g->SetTransientDraws(false);
    g->EndDraw(world);
  }
  EXPECT_EQ(g->cached_copies(), 0u);
}

TEST(SdlGraphics, ACopyGoesWithItsSprite) {
  auto g = Headless();
  ASSERT_TRUE(g);
  eng::World world;
  const int s = g->CreateSurface(6, 6);
  g->SetTarget(s);
  g->Clear(eng::MakeColor(0, 255, 0), 1);
  g->ResetTarget();
  // The sprite is made at run time and so can be deleted, unlike the registered ones the other
  // tests draw.
  const int made = g->SpriteFromSurface(s, 0, 0, 6, 6);
  for (int frame = 0; frame < 3; ++frame) {
    g->BeginDraw(world);
    g->DrawSprite(made, 0, 0, 0, 3, 3);
    g->EndDraw(world);
  }
  EXPECT_EQ(g->cached_copies(), 1u);
  // The copy has to go at once: one left behind could be shown for a later sprite that gets the
  // same number.
  g->DeleteSprite(made);
  EXPECT_EQ(g->cached_copies(), 0u);
  // A copy nobody draws is dropped after a while.
  const int soft = g->FindSprite("t_soft");
  for (int frame = 0; frame < 3; ++frame) {
    g->BeginDraw(world);
    g->DrawSprite(soft, 0, 0, 0, 3, 3);
    g->EndDraw(world);
  }
  EXPECT_EQ(g->cached_copies(), 1u);
  // Nothing is drawn, but the frames still have to begin and end, since a copy's age is told by
  // frames and not by the clock.
  for (int frame = 0; frame < 200; ++frame) {
    g->BeginDraw(world);
    g->EndDraw(world);
  }
  EXPECT_EQ(g->cached_copies(), 0u);
}

TEST(SdlGraphics, OpaqueFillsCoverAndSeeThroughFillsBlend) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const int s = g->CreateSurface(8, 8);
  ASSERT_TRUE(g->SetTarget(s));
  g->Clear(eng::MakeColor(0, 0, 255), 0.5);
  g->SetColor(eng::MakeColor(255, 0, 0));
  g->DrawRect(0, 0, 4, 8);
  // The right half blends. With the usual rule its alpha becomes 0.5 + 0.5 * 0.5 = 0.75, about
  // 191, so it stays below 255. The limits below are loose because only the presence of both
  // colours matters.
  g->SetAlpha(0.5);
  g->DrawRect(4, 0, 8, 8);
  g->SetAlpha(1);
  g->ResetTarget();
  const std::vector<std::uint32_t> px = Pixels(*g, s, 8, 8);
  EXPECT_EQ(px[2], 0xFFFF0000u);
  const std::uint32_t mixed = px[6];
  EXPECT_GT((mixed >> 16) & 255, 60u) << "some red";
  EXPECT_GT(mixed & 255, 20u) << "and the blue beneath";
  EXPECT_LT(mixed >> 24, 255u);
}

TEST(SdlGraphics, AlphaWritesOffKeepTheShapeOfSurfacesOfAnySize) {
  auto g = Headless();
  ASSERT_TRUE(g);
  // Small, bigger, small again: the pixels carried back fit each.
  for (int side : {6, 20, 9}) {
    SCOPED_TRACE(side);
    const int s = g->CreateSurface(side, side);
    ASSERT_TRUE(g->SetTarget(s));
    g->Clear(eng::kBlack, 0);
    g->SetColor(eng::kWhite);
    // The division drops the half: side 9 gives a shape 4 rows high.
    g->DrawRect(0, 0, side, side / 2);  // the top half is the shape
    g->SetAlphaWrite(false);
    g->SetColor(eng::MakeColor(0, 255, 0));
    // A line twice as thick as the surface is high, laid through its middle, covers all of it: for
    // side 6 it reaches from -3 to 9. This takes a path other than DrawRect through the
    // switched-off alpha writes.
    g->DrawLineWidth(0, side / 2.0, side, side / 2.0, side * 2);
    g->SetAlphaWrite(true);
    g->ResetTarget();
    const std::vector<std::uint32_t> px = Pixels(*g, s, side, side);
    EXPECT_EQ(px[1], 0xFF00FF00u) << "inside: recoloured";
    EXPECT_EQ(px[(side - 1) * side + 1] >> 24, 0u) << "outside: still clear";
    g->FreeSurface(s);
  }
}

}  // namespace

namespace {

// A draw onto a clear surface leaves its colour already multiplied by its alpha: white at 0.5 is
// stored as about 128 with alpha 128. Multiplying by alpha again when the surface is drawn would
// darken it to about 64. Each case is therefore drawn twice, by way of a surface and straight onto
// the field, and the two must agree.
TEST(SdlGraphics, PremultipliedSurfacesComposeAsTheirDrawsWouldDirectly) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const eng::Color field = eng::MakeColor(40, 44, 52);
  struct Case {
    const char* name;
    eng::Color color;
    double draw_alpha;     // of the draw onto the surface
    eng::Color tint;       // of the surface's draw
    double surface_alpha;  // of the surface's draw
    int scale = 1;         // of the surface's draw
  };
  const Case cases[] = {
      {"white at half", eng::kWhite, 0.5, eng::kWhite, 1},
      {"a colour nearly gone", eng::MakeColor(255, 120, 0), 0.1, eng::kWhite, 1},
      {"opaque", eng::MakeColor(0, 200, 90), 1, eng::kWhite, 1},
      {"the surface faded and tinted", eng::kWhite, 0.5, eng::MakeColor(255, 0, 255), 0.5},
      {"scaled up", eng::kWhite, 0.5, eng::kWhite, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int surf = g->CreateSurface(16, 16);
    const int direct = g->CreateSurface(32, 32);
    const int composed = g->CreateSurface(32, 32);
    ASSERT_TRUE(g->SetTarget(surf));
    g->Clear(eng::kBlack, 0);
    g->SetColor(c.color);
    g->SetAlpha(c.draw_alpha);
    g->DrawRect(0, 0, 8, 16);  // the right half stays clear
    g->ResetTarget();
    // The same draw straight onto the field: the colour the tint and fade act on.
    ASSERT_TRUE(g->SetTarget(direct));
    g->Clear(field, 1);
    // The tint multiplies each channel: a green of 255 under a tint with green 0 becomes 0.
    g->SetColor(eng::MakeColor(eng::ColorRed(c.color) * eng::ColorRed(c.tint) / 255,
                               eng::ColorGreen(c.color) * eng::ColorGreen(c.tint) / 255,
                               eng::ColorBlue(c.color) * eng::ColorBlue(c.tint) / 255));
    // The two alphas multiply as well: 0.5 onto the surface and 0.5 for the surface give 0.25.
    g->SetAlpha(c.draw_alpha * c.surface_alpha);
    g->DrawRect(0, 0, 8 * c.scale, 16 * c.scale);
    g->ResetTarget();
    ASSERT_TRUE(g->SetTarget(composed));
    // The alpha of the last direct draw would otherwise still be set while the surface is
    // composed.
    g->SetAlpha(1);
    g->Clear(field, 1);
    g->SetPremultipliedSurfaces(true);
    g->DrawSurface(surf, 0, 0, c.scale, c.scale, c.tint, c.surface_alpha);
    g->SetPremultipliedSurfaces(false);
    g->ResetTarget();
    const std::vector<std::uint32_t> want = Pixels(*g, direct, 32, 32);
    const std::vector<std::uint32_t> got = Pixels(*g, composed, 32, 32);
    // Inside the draw, beside it on the surface, and beyond the surface.
    for (int x : {3 * c.scale, 12 * c.scale, 30}) {
      SCOPED_TRACE(x);
      const std::uint32_t w = want[5 * 32 + x], o = got[5 * 32 + x];
      for (int shift : {16, 8, 0}) {
        // Row 5 lies inside the drawn rectangle at either scale. The channels are compared as
        // ints, since unsigned values would wrap when the result is the darker one.
        EXPECT_NEAR(static_cast<int>((o >> shift) & 255), static_cast<int>((w >> shift) & 255), 2)
            << std::hex << o << " against " << w;
      }
    }
    for (int id : {surf, direct, composed}) g->FreeSurface(id);
  }
}

TEST(SdlGraphics, APremultipliedSurfaceShowsEveryKindOfDrawOnIt) {
  // Composed over black, the surface shows its own colours as they stand.
  eng::FontRegistry::Add({"t_dejavu_14", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 14});
  auto g = Headless();
  ASSERT_TRUE(g);
  const int surf = g->CreateSurface(64, 32);
  ASSERT_TRUE(g->SetTarget(surf));
  g->Clear(eng::kBlack, 0);
  const int spr = g->FindSprite("t_green_red");
  // The draws differ in kind on purpose: turned, partial, lines, shapes and text could each blend
  // onto the surface in their own way, and one that stored unmultiplied colour would stand out
  // below.
  g->DrawSprite(spr, 0, 60, 28, 1, 1, 30);  // turned, at the corner
  g->DrawSpritePart(spr, 1, 0, 0, 5, 4, 30, 2, 2, 2);
  g->SetColor(eng::MakeColor(200, 100, 255));
  g->SetAlpha(0.6);
  g->DrawLine(0, 31, 20, 20);
  g->DrawLineWidth(2, 2, 12, 14, 3);
  g->DrawCircle(40, 20, 4);
  g->DrawRect(50, 2, 58, 6, true);
  g->SetAlpha(1);
  g->SetColor(eng::kWhite);
  ASSERT_TRUE(g->SetFont("t_dejavu_14"));
  g->DrawText(14, 10, "Ab");
  g->DrawText(30, 30, "g", 1, 1, 45);
  g->ResetTarget();
  const std::vector<std::uint32_t> own = Pixels(*g, surf, 64, 32);
  const int onto = g->CreateSurface(64, 32);
  ASSERT_TRUE(g->SetTarget(onto));
  g->Clear(eng::kBlack, 1);
  g->SetPremultipliedSurfaces(true);
  g->DrawSurface(surf, 0, 0);
  g->SetPremultipliedSurfaces(false);
  g->ResetTarget();
  const std::vector<std::uint32_t> shown = Pixels(*g, onto, 64, 32);
  int lit = 0, apart = 0;
  for (std::size_t i = 0; i < own.size(); ++i) {
    // Counts pixels with any colour, because two black pictures would agree as well.
    lit += (own[i] & 0xFFFFFF) != 0;
    for (int shift : {16, 8, 0}) {
      // Counts channels, not pixels, that differ by more than 2. Over opaque black nothing is
      // added from beneath, so the composed colour should equal the surface's own.
      apart += std::abs(static_cast<int>((own[i] >> shift) & 255) -
                        static_cast<int>((shown[i] >> shift) & 255)) > 2;
    }
  }
  EXPECT_GT(lit, 200) << "the draws are there";
  EXPECT_EQ(apart, 0);
}

TEST(SdlGraphics, SurfacesWhoseAlphaWasKeptApartComposeAsTheyStand) {
  // A colour laid over a shape with alpha writes off holds its colour where
  // the shape is faint: it is no premultiplied colour.
  auto g = Headless();
  ASSERT_TRUE(g);
  const int surf = g->CreateSurface(8, 8);
  ASSERT_TRUE(g->SetTarget(surf));
  g->Clear(eng::kBlack, 0);
  g->SetAlpha(0.5);
  // This draw sets the shape, an alpha of about 128; its colour is covered by the red that
  // follows.
  g->DrawRect(0, 0, 8, 8);
  g->SetAlpha(1);
  g->SetAlphaWrite(false);
  g->SetColor(eng::MakeColor(255, 0, 0));
  g->DrawRect(0, 0, 8, 8);
  g->SetAlphaWrite(true);
  g->SetColor(eng::kWhite);
  g->ResetTarget();
  const int onto = g->CreateSurface(8, 8);
  ASSERT_TRUE(g->SetTarget(onto));
  g->Clear(eng::kBlack, 1);
  // Drawn without the premultiplied switch. The surface holds red 255 with alpha 128, so an
  // ordinary blend over black gives about 128, while a premultiplied one would show the full 255.
  g->DrawSurface(surf, 0, 0);
  g->ResetTarget();
  const std::uint32_t p = Pixels(*g, onto, 8, 8)[20];
  EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 128, 2) << "red at half over black";
}

}  // namespace
