#include "engine/backend/sdl/sdl_graphics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"

namespace {

std::unique_ptr<eng::SdlGraphics> Headless() {
  std::string error;
  auto g = eng::MakeHeadlessGraphics(64, 32, &error);
  EXPECT_TRUE(g) << error;
  return g;
}

std::vector<std::uint32_t> Pixels(eng::Graphics& g, int surface, int w, int h) {
  const int spr = g.SpriteFromSurface(surface, 0, 0, w, h);
  eng::Canvas c(w, h);
  g.sprite(spr)->paint(c, 0);
  g.DeleteSprite(spr);
  return {c.data(), c.data() + w * h};
}

// Frame 0 green, frame 1 red, side by side in one texture.
const bool g_two_frames = [] {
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
  g->SetAlphaWrite(false);
  g->SetColor(eng::MakeColor(255, 0, 0));
  g->DrawRect(0, 0, 10, 10);
  g->SetAlphaWrite(true);
  g->ResetTarget();
  const std::vector<std::uint32_t> px = Pixels(*g, s, 10, 10);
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
  EXPECT_EQ(px[0], 0xFF0A141Eu);
  g->ResizeSurface(s, 8, 2);
  EXPECT_EQ(g->SurfaceWidth(s), 8);
  EXPECT_EQ(Pixels(*g, s, 8, 2)[0] >> 24, 0u) << "a resized surface starts empty";
  EXPECT_EQ(g->CreateSurface(100000, 10), eng::kNoSurface) << "beyond what can be made";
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
  EXPECT_DOUBLE_EQ(g->TextWidth("HELLO\nHI"), one);
  EXPECT_GT(g->TextHeight("a\nb"), g->TextHeight("a"));
}

TEST(SdlGraphics, ScreenshotNeedsAFrameThenWritesAPng) {
  auto g = Headless();
  ASSERT_TRUE(g);
  const std::string path = ::testing::TempDir() + "/ruq_sdl_test.png";
  std::filesystem::remove(path);
  EXPECT_FALSE(g->SaveScreenshot(path)) << "no frame yet";
  g->SetKeepFrames(true);
  eng::World world;
  g->BeginDraw(world);
  g->SetColor(eng::MakeColor(0, 0, 255));
  g->DrawRect(0, 0, 64, 32);
  g->EndDraw(world);
  ASSERT_EQ(g->last_frame().size(), 64u * 32u);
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
  EXPECT_GT(g->cached_looks(), 0u) << "recent sets stay";
}

}  // namespace
