/*
 * Implements two stores of named shader properties: a shared material and a block of per-renderer
 * overrides. Both keep four separate lists (colours, floats, vectors, textures) and go through the
 * same two helpers, one that searches by name and one that searches and appends when nothing
 * matches. Material setters also bump a version counter so that a reader can notice a change,
 * while the block has no such counter. How a material draws and its default queue are worked out
 * on demand from words in the shader name.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture.h"

namespace engine {

// The quoted strings are the field names under which these records are reflected, so renaming one
// breaks the match with data already written, whereas the C++ member can be renamed freely.
ATELIER_REFLECT_RECORD(MaterialColor) { b.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value); }
ATELIER_REFLECT_RECORD(MaterialFloat) { b.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value); }
ATELIER_REFLECT_RECORD(MaterialVector) { b.Field("name", &MaterialVector::name).Field("value", &MaterialVector::value); }
ATELIER_REFLECT_RECORD(MaterialTexture) {
  b.Field("name", &MaterialTexture::name)
      .Field("value", &MaterialTexture::value)
      .Field("scale", &MaterialTexture::scale)
      .Field("offset", &MaterialTexture::offset);
}

// version_ is left out because it only counts changes at run time and is not part of the asset.
ATELIER_REFLECT(Material) {
  b.Field("shader", &Material::shader_)
      .Field("renderQueue", &Material::renderQueue_)
      .Field("colors", &Material::colors_)
      .Field("floats", &Material::floats_)
      .Field("vectors", &Material::vectors_)
      .Field("textures", &Material::textures_);
}

namespace {

// A linear search that returns the first match. The pointer goes into the vector, so it is only
// good until the list is next changed.
template <class P>
const P* FindIn(const std::vector<P>& list, const std::string& n) {
  for (const P& p : list)
    if (p.name == n) return &p;
  return nullptr;
}
// Returns the existing record or appends one with default values, so a name appears once per list
// when added through the setters. The reference must be used at once, because a later append can
// reallocate the vector.
template <class P>
P& FindOrAdd(std::vector<P>& list, const std::string& n) {
  for (P& p : list)
    if (p.name == n) return p;
  list.push_back(P{});
  list.back().name = n;
  return list.back();
}

// Whether a shader name holds a word (the names decide the shader's defaults).
bool Names(const std::string& shader, const char* part) { return shader.find(part) != std::string::npos; }

}  // namespace

Material::Material() = default;
Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {}
Material::~Material() = default;

// Any negative stored value means "not set", so an explicit queue of 0 still counts. With -1
// stored, a shader named "Toon/Transparent" gives 3000 and "Toon" gives 2000.
int Material::renderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  return Names(shader_, "Transparent") ? RenderQueue::kTransparent : RenderQueue::kGeometry;
}

// The match is a case-sensitive substring anywhere in the name: "GUIText" is unlit because it
// contains "UI", but "Gui" does not match.
bool Material::unlit() const {
  return Names(shader_, "Unlit") || Names(shader_, "Sprite") || Names(shader_, "UI") || Names(shader_, "Particle");
}

bool Material::additive() const { return Names(shader_, "Additive"); }

// The lists are independent, so one name may exist as several kinds at once.
bool Material::HasProperty(const std::string& n) const { return HasColor(n) || HasFloat(n) || HasVector(n) || HasTexture(n); }
bool Material::HasColor(const std::string& n) const { return FindIn(colors_, n) != nullptr; }
bool Material::HasFloat(const std::string& n) const { return FindIn(floats_, n) != nullptr; }
bool Material::HasVector(const std::string& n) const { return FindIn(vectors_, n) != nullptr; }
bool Material::HasTexture(const std::string& n) const { return FindIn(textures_, n) != nullptr; }

// White is also a legal stored value, so only HasColor tells a missing colour from a white one.
Color Material::GetColor(const std::string& n) const {
  const MaterialColor* p = FindIn(colors_, n);
  return p ? p->value : Color::white();
}
void Material::SetColor(const std::string& n, Color value) {
  FindOrAdd(colors_, n).value = value;
  ++version_;
}
float Material::GetFloat(const std::string& n) const {
  const MaterialFloat* p = FindIn(floats_, n);
  return p ? p->value : 0.0f;
}
void Material::SetFloat(const std::string& n, float value) {
  FindOrAdd(floats_, n).value = value;
  ++version_;
}
// Integers live in the float list, so the stored value is rounded to the nearest, halves away from
// zero: 2.5 gives 3. Whole numbers beyond 16777216 may not survive the trip through a float;
// 16777217 comes back as 16777216.
int Material::GetInt(const std::string& n) const { return static_cast<int>(std::lround(GetFloat(n))); }
void Material::SetInt(const std::string& n, int value) { SetFloat(n, static_cast<float>(value)); }
Vector4 Material::GetVector(const std::string& n) const {
  const MaterialVector* p = FindIn(vectors_, n);
  return p ? p->value : Vector4();
}
void Material::SetVector(const std::string& n, Vector4 value) {
  FindOrAdd(vectors_, n).value = value;
  ++version_;
}
Texture* Material::GetTexture(const std::string& n) const {
  const MaterialTexture* p = FindIn(textures_, n);
  return p ? p->value.get() : nullptr;
}
// Setting null keeps the record, with its scale and offset, so HasTexture stays true while
// GetTexture returns null.
void Material::SetTexture(const std::string& n, Texture* value) {
  FindOrAdd(textures_, n).value.Reset(value);
  ++version_;
}
Vector2 Material::GetTextureScale(const std::string& n) const {
  const MaterialTexture* p = FindIn(textures_, n);
  return p ? p->scale : Vector2::one();
}
// On a missing name this adds a record with no texture and a zero offset, so scale, offset and
// texture can be set in any order.
void Material::SetTextureScale(const std::string& n, Vector2 scale) {
  FindOrAdd(textures_, n).scale = scale;
  ++version_;
}
Vector2 Material::GetTextureOffset(const std::string& n) const {
  const MaterialTexture* p = FindIn(textures_, n);
  return p ? p->offset : Vector2::zero();
}
void Material::SetTextureOffset(const std::string& n, Vector2 offset) {
  FindOrAdd(textures_, n).offset = offset;
  ++version_;
}

void Material::CopyPropertiesFromMaterial(const Material& o) {
  // Copying onto itself changes nothing, so the version must not move either.
  if (&o == this) return;
  shader_ = o.shader_;
  renderQueue_ = o.renderQueue_;
  colors_ = o.colors_;
  floats_ = o.floats_;
  vectors_ = o.vectors_;
  textures_ = o.textures_;
  // The counter advances from this material's own value instead of taking the source's, which
  // could equal a value a reader has already seen.
  ++version_;
}

std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>();
  m->SetName(name());
  m->CopyPropertiesFromMaterial(*this);
  return m;
}

Material* Material::CreateCopy() const {
  auto m = Clone();
  // Replaces the name Clone gave. Copying a copy appends again: "Glow" becomes "Glow(Instance)",
  // then "Glow(Instance)(Instance)".
  m->SetName(name() + "(Instance)");
  // Ownership passes to RuntimeAssets here, so the caller must not delete the returned pointer.
  return RuntimeAssets::Keep(std::move(m));
}

// ---------------------------------------------------------------- MaterialPropertyBlock

void MaterialPropertyBlock::Clear() {
  // All four lists have to be emptied, since isEmpty checks each of them.
  colors_.clear();
  floats_.clear();
  vectors_.clear();
  textures_.clear();
}

bool MaterialPropertyBlock::HasColor(const std::string& n) const { return FindIn(colors_, n) != nullptr; }
bool MaterialPropertyBlock::HasFloat(const std::string& n) const { return FindIn(floats_, n) != nullptr; }
bool MaterialPropertyBlock::HasVector(const std::string& n) const { return FindIn(vectors_, n) != nullptr; }
bool MaterialPropertyBlock::HasTexture(const std::string& n) const { return FindIn(textures_, n) != nullptr; }
bool MaterialPropertyBlock::HasProperty(const std::string& n) const {
  return HasColor(n) || HasFloat(n) || HasVector(n) || HasTexture(n);
}

// The fallback is not an override; test HasColor first where the material's own value should show
// through.
Color MaterialPropertyBlock::GetColor(const std::string& n) const {
  const MaterialColor* p = FindIn(colors_, n);
  return p ? p->value : Color::white();
}
void MaterialPropertyBlock::SetColor(const std::string& n, Color value) { FindOrAdd(colors_, n).value = value; }
float MaterialPropertyBlock::GetFloat(const std::string& n) const {
  const MaterialFloat* p = FindIn(floats_, n);
  return p ? p->value : 0.0f;
}
void MaterialPropertyBlock::SetFloat(const std::string& n, float value) { FindOrAdd(floats_, n).value = value; }
Vector4 MaterialPropertyBlock::GetVector(const std::string& n) const {
  const MaterialVector* p = FindIn(vectors_, n);
  return p ? p->value : Vector4();
}
void MaterialPropertyBlock::SetVector(const std::string& n, Vector4 value) { FindOrAdd(vectors_, n).value = value; }
Texture* MaterialPropertyBlock::GetTexture(const std::string& n) const {
  const MaterialTexture* p = FindIn(textures_, n);
  return p ? p->value.get() : nullptr;
}
void MaterialPropertyBlock::SetTexture(const std::string& n, Texture* value) { FindOrAdd(textures_, n).value.Reset(value); }

}  // namespace engine
