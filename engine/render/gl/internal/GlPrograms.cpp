// The GL backend's shaders: the mesh shader (toon tones or unlit) and the sprite shader (UI,
// glyphs, particles).
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/internal/GlCore.h"

namespace engine::gl {

// Builds the two GLSL programs and looks up the uniform locations that drawing code later writes
// through. Programs::Load drives it: Link compiles both stages through Compile, a failure travels
// up as id 0, and Load turns that into false. SetMatrix and SetColor write to whichever program is
// bound at the time, so glUseProgram has to come before them. Loading and unloading need the GL
// context to be current.
void SetMatrix(GLint location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_TRUE, &m.m[0][0]); }
void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

namespace {

// The attribute locations must match the pointers set in Resources::MeshFor. The hull normal is
// normalised after uNormalMatrix and then given back its stored length, so scale in the matrix
// does not change the outline's width. With an identity matrix, a cube corner's (1, 1, 1) and
// uInflate 0.02 move the vertex by 0.02 on each axis. A zero normal falls back to a fixed
// direction instead of dividing by zero. vMaskUV skips the tiling in uTexST.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aHullNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
uniform float uInflate;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vMaskUV;
void main() {
  vec3 n = uNormalMatrix * aNormal;
  float len = length(n);
  n = len > 1e-8 ? n / len : vec3(0.0, 0.0, -1.0);
  vec4 world = uModel * vec4(aPosition, 1.0);
  if (uInflate != 0.0) {
    vec3 h = uNormalMatrix * aHullNormal;
    float hl = length(h);
    world.xyz += (hl > 1e-8 ? h / hl * length(aHullNormal) : n) * uInflate;
  }
  vWorld = world.xyz;
  vNormal = n;
  vUV = aUV * uTexST.xy + uTexST.zw;
  vMaskUV = aUV;
  gl_Position = uViewProj * world;
}
)";

// Toon: a two-tone ramp between the shadow tone (_SColor, its alpha the shadow's strength) and the
// highlight tone (_HColor), a hard specular spot in _SpecColor; all over _MainTex × _Color.
// With a paint mask channel (0..3) the surface fades out where that channel is painted: gone from
// half strength on, where the channel counters count a texel as painted.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vMaskUV;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform int uMaskChannel;
uniform vec4 uColor;
uniform vec4 uHColor;
uniform vec4 uSColor;
uniform vec4 uSpecColor;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec3 uRamp;
uniform int uMode;
uniform float uCutoff;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uTex, vUV) * uColor;
  if (albedo.a < uCutoff) discard;
  if (uMaskChannel >= 0) {
    float painted = texture(uMask, vMaskUV)[uMaskChannel];
    albedo.a *= 1.0 - clamp(painted * 2.0, 0.0, 1.0);
    if (albedo.a < 0.5 / 255.0) discard;
  }
  if (uMode == 1) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, uLightDir) * 0.5 + 0.5;
  float ramp = smoothstep(uRamp.x - uRamp.y * 0.5, uRamp.x + uRamp.y * 0.5, ndl);
  vec3 shadow = mix(uHColor.rgb, uSColor.rgb, uSColor.a);
  vec3 tone = mix(shadow, uHColor.rgb, ramp);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(uLightDir + v);
  float spec = pow(max(dot(n, h), 0.0), max(uRamp.z, 0.001) * 128.0);
  spec = smoothstep(0.48, 0.52, spec) * ramp;
  fragColor = vec4(albedo.rgb * tone + uSpecColor.rgb * uSpecColor.a * spec, albedo.a);
}
)";

// The locations match SpriteBatch::Load, where colour bytes are normalised, so aColor arrives as
// 0..1.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

// Alpha-only sampling turns the red channel into alpha over white, so the vertex colour alone
// tints a glyph: coverage 0.5 with a vertex alpha of 0.8 gives 0.4.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUV);
  if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

// Returns 0 on failure, which GL never uses as a shader's name; `what` only labels the log line.
GLuint Compile(GLenum type, const char* source, const char* what) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit; GL ends the text with a null either way.
    char buffer[2048];
    glGetShaderInfoLog(s, sizeof(buffer), nullptr, buffer);
    Log::Error(std::string("gl: the ") + what + " shader does not compile: " + buffer);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. The
// caller owns the returned program.
GLuint Link(const char* vertex, const char* fragment, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    // One stage may have compiled although the other failed, and it would leak here.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048];
    glGetProgramInfoLog(p, sizeof(buffer), nullptr, buffer);
    Log::Error(std::string("gl: the ") + what + " shader does not link: " + buffer);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

// Links both programs before testing, so a broken mesh shader does not hide errors in the sprite
// shader. After false, a program that did link keeps its id, and Unload can still free it.
bool Programs::Load() {
  mesh.id = Link(kMeshVertex, kMeshFragment, "mesh");
  sprite.id = Link(kSpriteVertex, kSpriteFragment, "sprite");
  if (!mesh.id || !sprite.id) return false;
  GLuint m = mesh.id;
  // A uniform that is absent or unused in the linked program gives -1, and GL silently ignores
  // writes to that location.
  mesh.model = glGetUniformLocation(m, "uModel");
  mesh.viewProj = glGetUniformLocation(m, "uViewProj");
  mesh.normalMatrix = glGetUniformLocation(m, "uNormalMatrix");
  mesh.texST = glGetUniformLocation(m, "uTexST");
  mesh.inflate = glGetUniformLocation(m, "uInflate");
  mesh.color = glGetUniformLocation(m, "uColor");
  mesh.hColor = glGetUniformLocation(m, "uHColor");
  mesh.sColor = glGetUniformLocation(m, "uSColor");
  mesh.specColor = glGetUniformLocation(m, "uSpecColor");
  mesh.tex = glGetUniformLocation(m, "uTex");
  mesh.mask = glGetUniformLocation(m, "uMask");
  mesh.maskChannel = glGetUniformLocation(m, "uMaskChannel");
  mesh.mode = glGetUniformLocation(m, "uMode");
  mesh.cutoff = glGetUniformLocation(m, "uCutoff");
  mesh.lightDir = glGetUniformLocation(m, "uLightDir");
  mesh.cameraPos = glGetUniformLocation(m, "uCameraPos");
  mesh.ramp = glGetUniformLocation(m, "uRamp");
  sprite.mvp = glGetUniformLocation(sprite.id, "uMVP");
  sprite.tex = glGetUniformLocation(sprite.id, "uTex");
  sprite.alphaOnly = glGetUniformLocation(sprite.id, "uAlphaOnly");
  // glUniform calls act on the bound program, and the values stay with it, so the texture units
  // need setting only once.
  glUseProgram(mesh.id);
  glUniform1i(mesh.tex, 0);
  glUniform1i(mesh.mask, 1);
  // Uniforms start at 0 after linking, which would select the mask's red channel; -1 turns masking
  // off until a draw asks for it.
  glUniform1i(mesh.maskChannel, -1);
  glUseProgram(sprite.id);
  glUniform1i(sprite.tex, 0);
  glUseProgram(0);
  return true;
}

// Resetting the structs puts ids back to 0 and locations to -1, so a second call deletes nothing.
void Programs::Unload() {
  if (mesh.id) glDeleteProgram(mesh.id);
  if (sprite.id) glDeleteProgram(sprite.id);
  mesh = {};
  sprite = {};
}

}  // namespace engine::gl
