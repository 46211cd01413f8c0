/*
 * Checks when a mesh graphic rebuilds its mesh, what a rebuild leaves behind when it fails, and
 * how hit tests follow the object's transform. Asking for mesh() is what triggers a build, and
 * only while the vertices are dirty, so the tests read the build counter around such calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::GameObjectPtr;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// A quad over the rectangle, counting its rebuilds.
class QuadGraphic : public engine::MeshGraphic {
 public:
  // Goes up before any vertex is added, so failed builds count as well.
  int builds = 0;
  bool fail = false;

 protected:
  void OnPopulateMesh(Mesh& mesh) override {
    ++builds;
    // Local units around the pivot: a 200 × 100 object gives x -100 to 100 and y -50 to 50, so
    // vertex 2 is at (100, 50).
    engine::Rect r = gameObject().rect();
    Color32 c = Color32::From(color());
    mesh.AddVertex(Vector3(r.xMin(), r.yMin()), c, {0, 0});
    mesh.AddVertex(Vector3(r.xMin(), r.yMax()), c, {0, 1});
    // Thrown with two vertices already added, so the mesh is half built when the failure occurs.
    if (fail) throw std::runtime_error("bad stroke");
    mesh.AddVertex(Vector3(r.xMax(), r.yMax()), c, {1, 1});
    mesh.AddVertex(Vector3(r.xMax(), r.yMin()), c, {1, 0});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
  }
};

class MeshGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    engine::Log::SetSink({});
    object_ = GameObject::Create("Quad");
    object_->SetSizeDelta({200, 100});
    quad_ = &object_->AddComponent<QuadGraphic>();
  }
  void TearDown() override { engine::Log::SetDefaultSink(); }

  GameObjectPtr object_;
  // Points into object_, which owns the component, and is valid as long as that object lives.
  QuadGraphic* quad_ = nullptr;
};

TEST_F(MeshGraphicTest, RebuildsOnlyWhenDirty) {
  EXPECT_TRUE(quad_->verticesDirty());
  const Mesh& mesh = quad_->mesh();
  EXPECT_EQ(quad_->builds, 1);
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.triangleCount(), 2);
  EXPECT_EQ(mesh.vertices()[2].position, Vector3(100, 50));
  quad_->mesh();
  EXPECT_FALSE(quad_->verticesDirty());
  EXPECT_EQ(quad_->builds, 1);

  quad_->SetVerticesDirty();
  quad_->mesh();
  quad_->mesh();
  EXPECT_EQ(quad_->builds, 2);
  EXPECT_EQ(quad_->mesh().vertexCount(), 4);  // rebuilt from empty, not appended
}

TEST_F(MeshGraphicTest, ResizeAndRecolourCountAsDirty) {
  quad_->mesh();
  object_->SetSizeDelta({300, 100});
  EXPECT_TRUE(quad_->verticesDirty());
  EXPECT_EQ(quad_->mesh().vertices()[2].position, Vector3(150, 50));
  quad_->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(quad_->mesh().vertices()[0].color, Color32(255, 0, 0, 255));
  object_->SetLocalPosition({40, 40, 0});  // moving needs no new mesh: it is in local units
  quad_->mesh();
  // The first build, the resize and the new colour make three; the move adds none.
  EXPECT_EQ(quad_->builds, 3);
}

// The exception stays inside mesh(). A failed build also clears the dirty state, so a new attempt
// needs SetVerticesDirty().
TEST_F(MeshGraphicTest, FailedBuildIsLoggedAndLeavesAnEmptyMesh) {
  quad_->fail = true;
  EXPECT_EQ(quad_->mesh().vertexCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("bad stroke", engine::LogLevel::Error));
  quad_->mesh();
  EXPECT_EQ(quad_->builds, 1);  // not retried every frame
  quad_->fail = false;
  quad_->SetVerticesDirty();
  EXPECT_EQ(quad_->mesh().vertexCount(), 4);
}

// The parent's scale of 0.01 puts the child's pivot at world (1, 0) and makes it 2 × 0.5. Turned
// by 90 degrees about the middle of its short side, it covers x 0.75 to 1.25 and y 0 to 2.
TEST(Graphic, HitTestUsesTheRectangleInWorldSpace) {
  GameObjectPtr parent = GameObject::Create("Parent");
  parent->SetLocalScale({0.01f, 0.01f, 1});
  GameObject& child = parent->CreateChild("Image");
  child.SetLocalPosition({100, 0, 0});
  child.SetLocalRotation(90);
  child.SetSizeDelta({200, 50});
  child.SetPivot({0, 0.5f});
  auto& image = child.AddComponent<engine::Image>();
  EXPECT_TRUE(image.raycastTarget());
  // Rotated a quarter turn: the 200 long side points up from (1, 0).
  EXPECT_TRUE(image.HitTest({1.0f, 1.9f}));
  EXPECT_TRUE(image.HitTest({1.2f, 0.1f}));
  EXPECT_FALSE(image.HitTest({1.0f, -0.1f}));
  EXPECT_FALSE(image.HitTest({1.3f, 1.0f}));
  // Without width even the pivot point is a miss.
  child.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(image.HitTest({1.0f, 0.0f}));
}

TEST(Graphic, TextIsNoRaycastTargetByDefault) {
  GameObjectPtr object = GameObject::Create("Label");
  EXPECT_FALSE(object->AddComponent<engine::Text>().raycastTarget());
}

}  // namespace
