#pragma once
// Material: a shader name plus named properties (colours, floats, vectors, textures) and a render
// queue; a data asset shared by every renderer slot that names it. The toon shader reads the tones
// "_Color", "_HColor", "_SColor", "_SpecColor" and the textures "_MainTex" and "_AltTex".
//
// MaterialPropertyBlock: values that override a material's for one renderer (all slots) or one
// slot of it, without touching the shared material (Renderer::SetPropertyBlock).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

// Named property records, as scene and asset files write them.
struct MaterialColor {
  std::string name;
  Color value = Color::white();
  ATELIER_RECORD(MaterialColor)
};
struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  ATELIER_RECORD(MaterialFloat)
};
struct MaterialVector {
  std::string name;
  Vector4 value;
  ATELIER_RECORD(MaterialVector)
};
struct MaterialTexture {
  std::string name;
  Ref<Texture> value;
  Vector2 scale = Vector2::one();
  Vector2 offset = Vector2::zero();
  ATELIER_RECORD(MaterialTexture)
};

// Render queues: lower draws first; above kAlphaTest the queue draws back to front.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

class Material : public Object {
  ATELIER_OBJECT(Material, Object)
 public:
  Material();
  explicit Material(std::string shaderName);
  ~Material() override;

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shaderName) { shader_ = std::move(shaderName); ++version_; }

  // How the shader draws, decided here once for every backend: unlit for shader names containing
  // "Unlit", "Sprite", "UI" or "Particle" (toon otherwise); blended additively, when blended at
  // all, for names containing "Additive".
  bool unlit() const;
  bool additive() const;

  // The queue set on the material, or the shader's default (kGeometry; kTransparent for shader
  // names containing "Transparent") when it is -1.
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; ++version_; }

  // A property of any kind by that name.
  bool HasProperty(const std::string& propertyName) const;
  bool HasColor(const std::string& propertyName) const;
  bool HasFloat(const std::string& propertyName) const;
  bool HasVector(const std::string& propertyName) const;
  bool HasTexture(const std::string& propertyName) const;

  // Getters give a neutral value for a missing property: white, 0, zero, null. Setters add it.
  Color GetColor(const std::string& propertyName) const;
  void SetColor(const std::string& propertyName, Color value);
  float GetFloat(const std::string& propertyName) const;
  void SetFloat(const std::string& propertyName, float value);
  int GetInt(const std::string& propertyName) const;
  void SetInt(const std::string& propertyName, int value);
  Vector4 GetVector(const std::string& propertyName) const;
  void SetVector(const std::string& propertyName, Vector4 value);
  Texture* GetTexture(const std::string& propertyName) const;
  void SetTexture(const std::string& propertyName, Texture* value);
  Vector2 GetTextureScale(const std::string& propertyName) const;
  void SetTextureScale(const std::string& propertyName, Vector2 scale);
  Vector2 GetTextureOffset(const std::string& propertyName) const;
  void SetTextureOffset(const std::string& propertyName, Vector2 offset);

  // Shortcuts for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

  // Shader, queue and every property of `other` (the name stays).
  void CopyPropertiesFromMaterial(const Material& other);

  // A fresh copy named "<name>(Instance)", owned by the engine as a run-time asset
  // (engine/render/RuntimeAssets.h). Changing it leaves this material untouched.
  Material* CreateCopy() const;
  // A fresh copy with the same name; the caller owns it.
  std::unique_ptr<Material> Clone() const;

  const std::vector<MaterialColor>& colors() const { return colors_; }
  const std::vector<MaterialFloat>& floats() const { return floats_; }
  const std::vector<MaterialVector>& vectors() const { return vectors_; }
  const std::vector<MaterialTexture>& textures() const { return textures_; }

  // Bumped on every change.
  unsigned version() const { return version_; }

 private:
  std::string shader_ = "Toon";
  int renderQueue_ = -1;
  std::vector<MaterialColor> colors_;
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialVector> vectors_;
  std::vector<MaterialTexture> textures_;
  unsigned version_ = 0;
};

// Override values for one renderer or slot. A plain value: copy it freely.
class MaterialPropertyBlock {
 public:
  bool isEmpty() const { return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty(); }
  void Clear();

  bool HasColor(const std::string& propertyName) const;
  bool HasFloat(const std::string& propertyName) const;
  bool HasVector(const std::string& propertyName) const;
  bool HasTexture(const std::string& propertyName) const;
  bool HasProperty(const std::string& propertyName) const;

  // Getters give white, 0, zero, null when the block has no such value.
  Color GetColor(const std::string& propertyName) const;
  void SetColor(const std::string& propertyName, Color value);
  float GetFloat(const std::string& propertyName) const;
  void SetFloat(const std::string& propertyName, float value);
  Vector4 GetVector(const std::string& propertyName) const;
  void SetVector(const std::string& propertyName, Vector4 value);
  Texture* GetTexture(const std::string& propertyName) const;
  void SetTexture(const std::string& propertyName, Texture* value);

  const std::vector<MaterialColor>& colors() const { return colors_; }
  const std::vector<MaterialFloat>& floats() const { return floats_; }
  const std::vector<MaterialVector>& vectors() const { return vectors_; }
  const std::vector<MaterialTexture>& textures() const { return textures_; }

 private:
  std::vector<MaterialColor> colors_;
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialVector> vectors_;
  std::vector<MaterialTexture> textures_;
};

}  // namespace engine
