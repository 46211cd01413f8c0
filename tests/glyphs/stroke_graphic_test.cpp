/*
 * Checks the ribbon meshes that stroke graphics build from strokes, and the display component that
 * hands a glyph to the graphic on its object. Stroke coordinates are scaled by the object's size,
 * here 100 x 100, so a stroke point (1, 0) lands at x = 100. Each stroke point gives a pair of
 * vertices, one on either side of the path, and neighbouring pairs are joined by two triangles.
 * The tests set strokes first and then read the mesh, comparing positions, texture coordinates and
 * indices. The log is shared by all tests, so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/glyphs/engine/glyph_recognition.h"

using namespace Orvik::GlyphRecognition;
using engine::GameObject;
using engine::Mesh;

namespace {

class StrokeGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lines left by an earlier test would spoil the checks that count or rule out log lines.
    engine::Log::Clear();
    engine::Log::SetSink({});
    object_ = GameObject::Create("Strokes");
    // The ribbon's width follows from this size: 0.02 x 141.42, the diagonal, is 2.828.
    object_->SetSizeDelta({100, 100});
  }
  void TearDown() override { engine::Log::SetDefaultSink(); }

  static StrokePtr Line(const std::vector<Vector2>& points) { return std::make_shared<Stroke>(points); }

  // Even vertices lie on one edge of the ribbon with v = 0, odd ones on the other with v = 1. Only
  // the length of `xs` is checked against the mesh, so `ys` and `us` must be just as long.
  static void ExpectVertices(const Mesh& mesh, const std::vector<float>& xs, const std::vector<float>& ys,
                             const std::vector<float>& us) {
    ASSERT_EQ(mesh.vertexCount(), static_cast<int>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const auto& v = mesh.vertices()[i];
      EXPECT_NEAR(v.position.x, xs[i], 0.01f) << "vertex " << i;
      EXPECT_NEAR(v.position.y, ys[i], 0.01f) << "vertex " << i;
      EXPECT_EQ(v.position.z, 0.0f);
      EXPECT_NEAR(v.uv.x, us[i], 0.01f) << "vertex " << i;
      EXPECT_EQ(v.uv.y, i % 2 == 0 ? 0.0f : 1.0f) << "vertex " << i;
    }
  }

  engine::GameObjectPtr object_;
};

constexpr float kHalf = 1.41421f;  // half of 0.02 x the diagonal of 100 x 100

TEST_F(StrokeGraphicTest, RepeatRibbonOfOneSegment) {
  auto& graphic = object_->AddComponent<RepeatStrokeGraphic>();
  graphic.SetStrokes(std::vector<StrokePtr>{Line({{0, 0}, {1, 0}})});
  const Mesh& mesh = graphic.mesh();
  EXPECT_NEAR(graphic.width(), 2.828f, 0.001f);
  // Here u is the distance along the path divided by the width, 100 / 2.828 = 35.355, so the
  // texture repeats once per width and is not stretched.
  ExpectVertices(mesh, {0, 0, 100, 100}, {-kHalf, kHalf, -kHalf, kHalf}, {0, 0, 35.355f, 35.355f});
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
}

TEST_F(StrokeGraphicTest, CapStretchRibbonOfOneSegment) {
  auto& graphic = object_->AddComponent<CapStretchStrokeGraphic>();
  graphic.SetStrokes(std::vector<StrokePtr>{Line({{0, 0}, {1, 0}})});
  const Mesh& mesh = graphic.mesh();
  // Each end gets an extra pair of vertices half a width beyond the stroke. The caps take u from 0
  // to 0.5 and from 0.5 to 1, while the body stays at 0.5 and stretches the middle of the texture.
  ExpectVertices(mesh, {-kHalf, -kHalf, 0, 0, 100, 100, 100 + kHalf, 100 + kHalf},
                 {-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf},
                 {0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1});
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7}));
}

TEST_F(StrokeGraphicTest, CountsAndJoints) {
  // A right angle: the joint offset lies along the bisector, half a width long.
  auto corner = Line({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}});
  auto& repeat = object_->AddComponent<RepeatStrokeGraphic>();
  repeat.SetStrokes(std::vector<StrokePtr>{corner, Line({{0, 0}}), Line({{0, 0}, {0, 0.2f}})});
  const Mesh& r = repeat.mesh();
  EXPECT_EQ(r.vertexCount(), 6 + 4) << "2n vertices per stroke; the one-point stroke adds nothing";
  EXPECT_EQ(r.triangleCount(), 4 + 2);
  // Half a width along the diagonal is 1 on each axis, which puts the joint at (51, -1) and (49,
  // 1). The offset is not lengthened to a sharp mitre, which would reach (51.41, -1.41).
  const float d = kHalf / std::sqrt(2.0f);
  EXPECT_NEAR(r.vertices()[2].position.x, 50 + d, 0.01f);
  EXPECT_NEAR(r.vertices()[2].position.y, -d, 0.01f);
  EXPECT_NEAR(r.vertices()[3].position.x, 50 - d, 0.01f);
  EXPECT_NEAR(r.vertices()[3].position.y, d, 0.01f);
  // The distance runs on through the corner: 50 there and 100 at the end of the stroke.
  EXPECT_NEAR(r.vertices()[2].uv.x, 50 / 2.828f, 0.01f);
  EXPECT_NEAR(r.vertices()[4].uv.x, 100 / 2.828f, 0.01f);
  // The second ribbon's triangles refer to its own vertices.
  EXPECT_EQ(std::vector<int>(r.indices().end() - 6, r.indices().end()), (std::vector<int>{6, 7, 8, 8, 7, 9}));

  auto other = GameObject::Create("Caps");
  other->SetSizeDelta({100, 100});
  auto& caps = other->AddComponent<CapStretchStrokeGraphic>();
  // A cap now takes a quarter of the texture, which leaves u from 0.25 to 0.75 for the body. The
  // corner lies halfway along the path and so gets 0.5.
  caps.capSize = 0.25f;
  caps.SetStrokes(std::vector<StrokePtr>{corner});
  const Mesh& c = caps.mesh();
  EXPECT_EQ(c.vertexCount(), 2 * 3 + 4);
  EXPECT_EQ(c.triangleCount(), 2 * 3 + 2);
  const float us[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int pair = 0; pair < 5; ++pair)
    EXPECT_NEAR(c.vertices()[static_cast<std::size_t>(2 * pair)].uv.x, us[pair], 1e-6f);
}

// The two directions cancel out and leave no bisector to offset along. Both vertices must fall on
// the point itself; a NaN from dividing by a zero length would fail these checks.
TEST_F(StrokeGraphicTest, TurningBackGivesAJointOfZeroWidth) {
  auto& graphic = object_->AddComponent<RepeatStrokeGraphic>();
  graphic.SetStrokes(std::vector<StrokePtr>{Line({{0, 0}, {0.5f, 0}, {0, 0}})});
  const Mesh& mesh = graphic.mesh();
  ASSERT_EQ(mesh.vertexCount(), 6);
  EXPECT_EQ(mesh.vertices()[2].position, mesh.vertices()[3].position);
  EXPECT_NEAR(mesh.vertices()[2].position.x, 50, 1e-4f);
}

TEST_F(StrokeGraphicTest, ClearAndEmptyStrokes) {
  auto& graphic = object_->AddComponent<RepeatStrokeGraphic>();
  EXPECT_TRUE(graphic.IsClear());
  EXPECT_EQ(graphic.mesh().vertexCount(), 0);
  graphic.SetStrokes(std::vector<StrokePtr>{});
  // An empty list still counts as strokes that were set; only ClearStrokes, or never setting any,
  // makes the graphic clear. The mesh is empty either way.
  EXPECT_FALSE(graphic.IsClear());
  EXPECT_EQ(graphic.mesh().vertexCount(), 0);
  auto glyph = std::make_shared<Glyph>(std::vector<StrokePtr>{Line({{0, 0}, {1, 0}})});
  graphic.SetStrokes(*glyph);
  EXPECT_EQ(graphic.mesh().vertexCount(), 4);
  graphic.ClearStrokes();
  EXPECT_TRUE(graphic.IsClear());
  EXPECT_EQ(graphic.mesh().vertexCount(), 0);
}

TEST_F(StrokeGraphicTest, VerticesCarryTheColour) {
  auto& graphic = object_->AddComponent<RepeatStrokeGraphic>();
  graphic.SetColor(engine::Color(1, 0, 0, 0.5f));
  graphic.SetStrokes(std::vector<StrokePtr>{Line({{0, 0}, {1, 0}})});
  // Half opacity is 127.5 of 255 and is rounded up to 128.
  for (const auto& v : graphic.mesh().vertices()) EXPECT_TRUE(v.color == engine::Color32(255, 0, 0, 128));
}

TEST_F(StrokeGraphicTest, GlyphDisplayShowsItsGlyph) {
  auto& graphic = object_->AddComponent<CapStretchStrokeGraphic>();
  auto& display = object_->AddComponent<GlyphDisplay>();
  auto glyph =
      std::make_shared<Glyph>(std::vector<StrokePtr>{Line({{0, 0}, {1, 0}}), Line({{0, 0}, {0, 1}})});
  display.SetGlyph(glyph);
  EXPECT_EQ(display.glyph(), glyph);
  // Two strokes of two points each: 2 x 2 + 4 = 8 vertices per stroke with its caps.
  EXPECT_EQ(graphic.mesh().vertexCount(), 16);
  // A null glyph is a valid way to blank the display: it clears the graphic and logs nothing.
  display.SetGlyph(nullptr);
  EXPECT_TRUE(graphic.IsClear());
  EXPECT_EQ(graphic.mesh().vertexCount(), 0);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(StrokeGraphicTest, GlyphDisplayWithoutGraphicLogsEachTime) {
  auto& display = object_->AddComponent<GlyphDisplay>();
  display.SetGlyph(std::make_shared<Glyph>());
  // Enabling shows the glyph again, so the missing graphic has to be reported a second time and
  // not just once per component.
  display.OnEnable();
  int errors = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error &&
        line.text == "A stroke graphic component is required to display the glyph.")
      ++errors;
  EXPECT_EQ(errors, 2);
}

}  // namespace
