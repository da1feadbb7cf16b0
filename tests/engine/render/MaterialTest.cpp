/*
 * Checks how colours, floats, vectors and textures are stored on a Material and how a renderer
 * picks between its sources for a slot: the slot's own property block, else the renderer-wide
 * block, and the material for what that block lacks. The OverrideBlocks fixture sets up the
 * renderer and materials these checks share. The rest covers independent copies of materials and
 * meshes, slot growth and bounds that follow the transform.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
const Color kSkin{0.9f, 0.7f, 0.6f, 1};
const Color kRed{1, 0, 0, 1};
}  // namespace

TEST(Material, PropertiesByKindAndName) {
  Material m("Toon");
  EXPECT_FALSE(m.HasProperty("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), Color::white());  // neutral when missing
  m.SetColor("_Color", kSkin);
  m.SetColor("_HColor", kRed);
  m.SetFloat("_Outline", 0.25f);
  m.SetVector("_Offset", {1, 2, 3, 4});
  Texture t(2, 2);
  m.SetTexture("_MainTex", &t);
  m.SetTextureScale("_MainTex", {2, 2});
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasColor("_HColor"));
  // The kind counts, not just the name: _Color is stored as a colour, so there is no float of that
  // name.
  EXPECT_FALSE(m.HasFloat("_Color"));
  EXPECT_EQ(m.color(), kSkin);
  EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.25f);
  EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.mainTexture(), &t);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 2));
  EXPECT_EQ(m.GetTexture("_AltTex"), nullptr);
}

TEST(Material, RenderQueueFromTheShaderUnlessSet) {
  Material opaque("Toon"), glass("Toon/Transparent");
  EXPECT_EQ(opaque.renderQueue(), RenderQueue::kGeometry);
  EXPECT_EQ(glass.renderQueue(), RenderQueue::kTransparent);
  opaque.SetRenderQueue(3010);
  EXPECT_EQ(opaque.renderQueue(), 3010);
}

TEST(Material, CopiesAreFreshAndIndependent) {
  atelier::test::TestWorld w;
  Material original("Toon");
  original.SetName("Skin");
  original.SetColor("_Color", kSkin);
  original.SetRenderQueue(2100);
  // The copies are not deleted here; the check at the end expects RuntimeAssets to keep them.
  Material* a = original.CreateCopy();
  Material* b = original.CreateCopy();
  ASSERT_NE(a, b);
  EXPECT_EQ(a->name(), "Skin(Instance)");
  EXPECT_EQ(a->renderQueue(), 2100);
  EXPECT_EQ(a->color(), kSkin);
  // One changed value and one new property on a: neither may reach the original or b.
  a->SetColor("_Color", kRed);
  a->SetFloat("_New", 1);
  EXPECT_EQ(original.color(), kSkin);
  EXPECT_EQ(b->color(), kSkin);
  EXPECT_FALSE(original.HasProperty("_New"));
  EXPECT_TRUE(RuntimeAssets::IsKept(a));
}

TEST(MaterialPropertyBlock, ValuesAndClear) {
  MaterialPropertyBlock b;
  EXPECT_TRUE(b.isEmpty());
  Texture t(1, 1);
  b.SetTexture("_AltTex", &t);
  b.SetColor("_Color", kRed);
  b.SetColor("_Color", kSkin);  // replaced, not added
  EXPECT_EQ(b.colors().size(), 1u);
  EXPECT_EQ(b.GetColor("_Color"), kSkin);
  EXPECT_EQ(b.GetTexture("_AltTex"), &t);
  b.Clear();
  EXPECT_TRUE(b.isEmpty());
}

// Slots 0 to 2 share head_ and slot 3 has eyebrow_, so a test can override one slot and see
// whether another with the same material changes. renderer_ is created in world_ and not freed
// here.
class OverrideBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    head_.SetName("Head");
    head_.SetColor("_Color", kSkin);
    head_.SetColor("_SColor", {0.5f, 0.4f, 0.4f, 1});
    eyebrow_.SetColor("_Color", Color::black());
    renderer_ = world_.Object("Head")->AddComponent<SkinnedMeshRenderer>();
    renderer_->SetSharedMaterials(std::vector<Material*>{&head_, &head_, &head_, &eyebrow_});
  }
  atelier::test::TestWorld world_;
  Material head_{"Toon"}, eyebrow_{"Toon"};
  SkinnedMeshRenderer* renderer_ = nullptr;
};

TEST_F(OverrideBlocks, SlotBlockOverridesOnlyItsSlotAndLeavesTheMaterial) {
  MaterialPropertyBlock red;
  red.SetColor("_Color", kRed);
  renderer_->SetPropertyBlock(red, 0);
  EXPECT_EQ(renderer_->ResolveColor(0, "_Color"), kRed);
  EXPECT_EQ(renderer_->ResolveColor(1, "_Color"), kSkin);
  EXPECT_EQ(renderer_->ResolveColor(0, "_SColor"), Color(0.5f, 0.4f, 0.4f, 1));  // not in the block
  EXPECT_EQ(head_.color(), kSkin);
  MaterialPropertyBlock read;
  renderer_->GetPropertyBlock(read, 0);
  EXPECT_EQ(read.GetColor("_Color"), kRed);
  // read still holds the red of slot 0; a slot without a block has to empty it, not leave it
  // alone.
  renderer_->GetPropertyBlock(read, 1);
  EXPECT_TRUE(read.isEmpty());
}

TEST_F(OverrideBlocks, RendererWideBlockCoversEverySlotWithoutItsOwn) {
  Texture makeup(4, 4);
  MaterialPropertyBlock all;
  all.SetTexture("_AltTex", &makeup);
  renderer_->SetPropertyBlock(all);
  // The two blocks set different properties: if they were merged, slot 3 would show both the
  // texture and the red colour.
  MaterialPropertyBlock slot3;
  slot3.SetColor("_Color", kRed);
  renderer_->SetPropertyBlock(slot3, 3);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(renderer_->ResolveTexture(slot, "_AltTex"), &makeup) << slot;
  // A slot with its own block uses that one instead.
  EXPECT_EQ(renderer_->ResolveTexture(3, "_AltTex"), nullptr);
  EXPECT_EQ(renderer_->ResolveColor(3, "_Color"), kRed);
  // An empty block for the slot gives it back to the renderer-wide one.
  renderer_->SetPropertyBlock(MaterialPropertyBlock{}, 3);
  EXPECT_EQ(renderer_->ResolveTexture(3, "_AltTex"), &makeup);
  // The renderer-wide block has no _Color, so the lookup goes on to eyebrow_.
  EXPECT_EQ(renderer_->ResolveColor(3, "_Color"), Color::black());
  renderer_->ClearPropertyBlocks();
  EXPECT_FALSE(renderer_->HasPropertyBlock());
}

TEST_F(OverrideBlocks, SlotsGrowAndReplace) {
  EXPECT_EQ(renderer_->materialCount(), 4);
  Material accessory("Toon");
  // Slot 5 on a list of four makes six slots; slot 4 in between is empty and reads as null, as
  // does a slot past the end.
  renderer_->SetSharedMaterial(5, &accessory);
  EXPECT_EQ(renderer_->materialCount(), 6);
  EXPECT_EQ(renderer_->GetSharedMaterial(4), nullptr);
  EXPECT_EQ(renderer_->GetSharedMaterial(5), &accessory);
  EXPECT_EQ(renderer_->GetSharedMaterial(9), nullptr);
  // A negative slot is different: it is reported as an error.
  renderer_->SetSharedMaterial(-1, &accessory);
  EXPECT_TRUE(world_.log().Has(LogLevel::Error, "material slot -1"));
}

TEST(MeshRenderer, BoundsFollowTheTransform) {
  atelier::test::TestWorld w;
  Mesh mesh;
  mesh.SetVertices({{-1, -1, -1}, {1, 1, 1}});
  mesh.RecalculateBounds();
  GameObject* go = w.Object("Prop");
  go->AddComponent<MeshFilter>()->SetSharedMesh(&mesh);
  auto* r = go->AddComponent<MeshRenderer>();
  // Moved and scaled after the renderer was added, so the bounds must come from the current
  // transform: extents (1, 1, 1) times scale (2, 1, 1) give (2, 1, 1).
  go->transform()->SetPosition({0, 0, 10});
  go->transform()->SetLocalScale({2, 1, 1});
  EXPECT_EQ(r->bounds().center, Vector3(0, 0, 10));
  EXPECT_EQ(r->bounds().extents, Vector3(2, 1, 1));
  EXPECT_EQ(r->GetDrawMesh(), &mesh);
}

TEST(MeshFilter, OwnMeshIsACopy) {
  atelier::test::TestWorld w;
  Mesh shared;
  shared.SetName("Board");
  shared.SetVertices({{0, 0, 0}});
  auto* f = w.Object()->AddComponent<MeshFilter>();
  f->SetSharedMesh(&shared);
  // The first call to mesh() makes a copy for this filter and the next returns the same one, so
  // writing to it leaves the shared mesh as it was.
  Mesh* own = f->mesh();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(f->mesh(), own);
  own->SetVertices({{5, 5, 5}});
  EXPECT_EQ(shared.vertices()[0], Vector3(0, 0, 0));
}
