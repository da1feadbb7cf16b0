// glTF 2.0 to engine meshes. tinygltf's implementation comes compiled with Debian's libtinygltf,
// so this file only includes its header.
//
// Sections: [file access] [binary container] [accessors] [mesh building] [entry points]
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetDatabase.h"

namespace engine::Gltf {

namespace {

namespace fs = std::filesystem;
// Applies to the glTF file and to each external buffer separately.
constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
// Per mesh, over all its primitives. Indices travel through floats, which hold whole numbers
// exactly up to 16777216; this limit of 4194304 keeps every valid vertex index exact. Raising it
// past that point would make neighbouring indices collapse into one.
constexpr size_t kMaxVertices = 4u << 20;

// ---------------------------------------------------------------- [file access]

// External buffers are read only from inside the folder of the glTF file: a file may not reach
// elsewhere with an absolute path or "..".
struct Sandbox {
  // Already canonical when ReadModelBytes sets it. The file callbacks get this struct back as
  // their user pointer.
  fs::path root;
};

// Resolves links and ".." first, then requires every component of the root to lead the path. With
// root /m/car, the file /m/car/../x.bin becomes /m/x.bin and fails at the second name. Comparing
// components, not characters, also keeps /m/car2 out.
bool Inside(const fs::path& root, const std::string& file) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(file), ec);
  if (ec) return false;
  auto r = root.begin(), f = p.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == p.end() || *r != *f) return false;
  return true;
}

// Says yes outside the folder too, so the read below refuses it with a message that says why.
bool SandboxExists(const std::string& file, void*) {
  // With an error code the query does not throw; a failed one counts as no such file.
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Paths pass through unchanged, so nothing such as "~" or an environment variable is expanded in
// them.
std::string SandboxExpand(const std::string& path, void*) { return path; }

// The folder is checked before the file is touched, and the size before it is read into memory.
// Messages are appended with a newline, because the parser gathers several in one string;
// ReadModelBytes trims the last one.
bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
  auto* box = static_cast<Sandbox*>(user);
  if (!Inside(box->root, file)) {
    if (err) *err += "buffer '" + file + "' is outside the folder of the glTF file\n";
    return false;
  }
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    if (err) *err += "cannot read buffer '" + file + "'\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (err) *err += "cannot open buffer '" + file + "'\n";
    return false;
  }
  *out = Files::ReadRest(in);
  return true;
}

bool SandboxWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "the mesh loader writes no files\n";
  return false;
}

// Images are not needed for meshes (textures are separate PNG files): skip decoding them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Returning true lets the parser go on with an image that has no pixels; false would fail the
  // whole load.
  return true;
}

// ---------------------------------------------------------------- [binary container]

std::uint32_t Le32(const unsigned char* p) {
  // Built from single bytes, so neither the host's byte order nor the alignment of p matters: 02
  // 00 00 00 gives 2.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

// Four bytes as text when they are letters, else as hex: "glTF", "0x7f 0x7f 0x7f 0x7f".
std::string FourBytes(const unsigned char* p, size_t available) {
  std::string text, hex;
  // Text is used only when all four bytes are there and lie in 0x20..0x7e. A single byte outside
  // that range turns the whole result into hex.
  bool printable = available >= 4;
  for (size_t i = 0; i < std::min<size_t>(available, 4); ++i) {
    printable = printable && p[i] >= 0x20 && p[i] < 0x7f;
    // The longest piece is a space, "0x" and two digits: 5 characters and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s0x%02x", i ? " " : "", p[i]);
    hex += buf;
    text += static_cast<char>(p[i]);
  }
  return printable ? "\"" + text + "\"" : hex;
}

// The 12-byte header and the chunks of a .glb, checked before the parser sees them, so that a
// damaged file says what is wrong with it: its header, its length or which chunk.
bool CheckBinaryContainer(const std::vector<unsigned char>& b, std::string* error) {
  const size_t size = b.size();
  auto fail = [&](const std::string& what) {
    *error = "not a usable glTF binary: " + what;
    return false;
  };
  // Must come first: the checks below read up to byte 11 without testing the size again.
  if (size < 12) return fail("the file has " + std::to_string(size) + " bytes, fewer than the 12 of the header");
  if (std::memcmp(b.data(), "glTF", 4) != 0)
    return fail("the header starts with " + FourBytes(b.data(), 4) + " instead of \"glTF\"");
  if (std::uint32_t version = Le32(&b[4]); version != 2)
    return fail("the header gives version " + std::to_string(version) + "; only version 2 is read");
  const std::uint32_t length = Le32(&b[8]);
  // An exact match is required, so bytes after the stated end are refused as well as a short file.
  if (length != size)
    return fail("the header gives a length of " + std::to_string(length) + " bytes, the file has " + std::to_string(size) +
                (length > size ? " (truncated)" : ""));
  static const char* const kNames[2] = {"JSON", "BIN"};
  // The types as Le32 reads them: 0x4E4F534A is the bytes 4A 53 4F 4E, "JSON". They are in the
  // same order as kNames, since the loop uses one index for both.
  static const std::uint32_t kTypes[2] = {0x4E4F534Au, 0x004E4942u};
  size_t at = 12;
  // Looks at two chunks at most. A file with only the JSON chunk passes, and further chunks are
  // left to the parser.
  for (int chunk = 0; chunk < 2 && at < size; ++chunk) {
    const std::string which = std::string("the ") + (chunk == 0 ? "first" : "second") + " chunk";
    // `at` is below size here, so the subtraction cannot wrap.
    if (size - at < 8)
      return fail(which + " starts at byte " + std::to_string(at) + " but its 8-byte header is cut after " +
                  std::to_string(size - at));
    const std::uint32_t chunkLength = Le32(&b[at]), type = Le32(&b[at + 4]);
    if (type != kTypes[chunk])
      return fail(which + " is of type " + FourBytes(&b[at + 4], 4) + ", not " + kNames[chunk]);
    // Compares with what is left instead of adding to `at`, so a huge length cannot overflow the
    // test.
    if (chunkLength > size - at - 8)
      return fail(which + " (" + kNames[chunk] + ") gives " + std::to_string(chunkLength) + " bytes, only " +
                  std::to_string(size - at - 8) + " follow");
    if (chunk == 0 && chunkLength == 0) return fail("the JSON chunk is empty");
    // Stays within size because of the check above. In a 100-byte file, a first chunk of 80 bytes
    // moves `at` from 12 to 100 and ends the loop.
    at += 8 + chunkLength;
  }
  // Nothing moved `at`, so the file is its header and no more.
  if (at == 12) return fail("the file has no JSON chunk after its header");
  return true;
}

bool ReadModelBytes(const std::vector<unsigned char>& bytes, const std::string& folder, bool binary,
                    tinygltf::Model* model, std::string* error) {
  if (binary && !CheckBinaryContainer(bytes, error)) return false;
  // The loader's callbacks hold a pointer to this, so it has to stay alive until the load below is
  // done.
  Sandbox box;
  std::error_code ec;
  // Made canonical in the same way as the paths in Inside; otherwise a linked folder would not
  // match its own files.
  box.root = fs::weakly_canonical(fs::absolute(fs::path(folder)), ec);
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&SkipImage, nullptr);
  loader.SetFsCallbacks({&SandboxExists, &SandboxExpand, &SandboxRead, &SandboxWrite, &box});
  std::string err, warn;
  bool ok = false;
  // Relative buffer names are resolved against this same folder, so plain names pass the folder
  // check.
  const std::string base = box.root.string();
  if (binary)
    ok = loader.LoadBinaryFromMemory(model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), base);
  else
    ok = loader.LoadASCIIFromString(model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<unsigned>(bytes.size()), base);
  // The parser ends its messages with line breaks; they are trimmed so that the text fits in the
  // callers' one-line errors.
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    *error = err.empty() ? "not a glTF file" : err;
    return false;
  }
  return true;
}

// A .glb, or any file that starts as one, is read as a binary; anything else as glTF JSON.
bool LooksBinary(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string ext = fs::path(path).extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A binary file misnamed .gltf still loads. A .glb without the "glTF" start is sent the binary
  // way too, where CheckBinaryContainer can say what is wrong with its header.
  return ext == ".glb" || (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0);
}

// Needs a non-null `error`, as do the helpers below it that write through the pointer unchecked;
// the entry points pass a local string. The size is checked before the bytes are loaded.
bool ReadModel(const std::string& path, tinygltf::Model* model, std::string* error) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) {
    *error = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxFileBytes) {
    *error = "the file is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open the file";
    return false;
  }
  std::vector<unsigned char> bytes = Files::ReadRest(in);
  // The path is made absolute before its parent is taken: a bare name such as "car.gltf" has an
  // empty parent, while this gives the current directory.
  return ReadModelBytes(bytes, fs::absolute(fs::path(path)).parent_path().string(), LooksBinary(path, bytes), model, error);
}

// ---------------------------------------------------------------- [accessors]

int ComponentCount(int type) {
  // The types left out give 0, which no caller of ReadFloats asks for, so an accessor of such a
  // type is refused there.
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

int ComponentBytes(int componentType) {
  // 0 marks a component type that cannot be read; ReadFloats turns it into an error.
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// One component as a float; integer types scaled to 0..1 (or -1..1) when normalised.
float ReadComponent(const unsigned char* p, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      // Copied instead of read through a cast pointer, since the data may not be aligned for the
      // type. The 16 and 32-bit cases below do the same.
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      auto v = static_cast<float>(static_cast<signed char>(*p));
      // The signed range has one more step below zero: -128 / 127 is about -1.008, which the max
      // brings back to -1.
      return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      // Not scaled, even when normalised. Values above 16777216 may be rounded to a neighbouring
      // float.
      return static_cast<float>(v);
    }
    default: return 0.0f;
  }
}

// A stored index (read as a float) as a whole number from 0 to below `limit`; -1 when it is not
// one: negative (a signed accessor), fractional (a normalised or float one), not a number, too large.
long long WholeIndex(float f, size_t limit) {
  // With limit 3, 2.0 gives 2, while 3.0, 2.5 and -1.0 give -1. A NaN fails the first comparison.
  // The range is tested before the cast, which would be undefined for a float that does not fit.
  return f >= 0 && f < static_cast<float>(limit) && f == std::floor(f) ? static_cast<long long>(f) : -1;
}

// Where `count` elements of `elementBytes` at `stride` lie in a buffer view; null when they do not fit.
const unsigned char* ViewData(const tinygltf::Model& model, int viewIndex, size_t offset, size_t count, size_t elementBytes,
                              size_t stride, std::string* error) {
  if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model.bufferViews.size()) {
    *error = "an accessor names buffer view " + std::to_string(viewIndex) + ", which does not exist";
    return nullptr;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(viewIndex)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
    *error = "buffer view " + std::to_string(viewIndex) + " names a missing buffer";
    return nullptr;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
  // stride 16 from offset 4 need 4 + 32 + 12 = 48. A count of 0 is split off so that count - 1
  // does not wrap.
  size_t need = count == 0 ? 0 : offset + (count - 1) * stride + elementBytes;
  // byteOffset is tested first, so that the subtraction in the second test cannot wrap. The view
  // must fit in its buffer, and the elements in the view.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset || need > view.byteLength) {
    *error = "buffer view " + std::to_string(viewIndex) + " is shorter than its accessor";
    return nullptr;
  }
  return data.data() + view.byteOffset + offset;
}

// Reads an accessor as `components` floats per element (sparse accessors included).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, std::vector<float>& out, std::string* error) {
  if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model.accessors.size()) {
    *error = "accessor " + std::to_string(accessorIndex) + " does not exist";
    return false;
  }
  const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
  const int cc = ComponentCount(a.type), cb = ComponentBytes(a.componentType);
  // The shape must match exactly: a VEC4 is not cut down to a VEC3.
  if (cc != components || cb == 0) {
    *error = "accessor " + std::to_string(accessorIndex) + " has the wrong type";
    return false;
  }
  // The count comes from the file, so it is limited before memory is taken for it. Four times the
  // vertex limit leaves room for index lists, which are usually longer than the vertices they
  // name.
  if (a.count > kMaxVertices * 4) {
    *error = "accessor " + std::to_string(accessorIndex) + " is too large";
    return false;
  }
  // The zeros matter: an accessor without a buffer view keeps them, and sparse values are then
  // written over them.
  out.assign(a.count * static_cast<size_t>(components), 0.0f);
  const size_t elementBytes = static_cast<size_t>(cc) * static_cast<size_t>(cb);
  if (a.bufferView >= 0) {
    if (static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
      *error = "accessor " + std::to_string(accessorIndex) + " names a missing buffer view";
      return false;
    }
    size_t stride = model.bufferViews[static_cast<size_t>(a.bufferView)].byteStride;
    // A stride of 0 means that the elements are packed one after another.
    if (stride == 0) stride = elementBytes;
    if (stride < elementBytes) {
      *error = "accessor " + std::to_string(accessorIndex) + " has a stride shorter than its elements";
      return false;
    }
    const unsigned char* p = ViewData(model, a.bufferView, a.byteOffset, a.count, elementBytes, stride, error);
    if (!p) return false;
    for (size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < cc; ++c)
        out[i * static_cast<size_t>(cc) + static_cast<size_t>(c)] =
            ReadComponent(p + i * stride + static_cast<size_t>(c * cb), a.componentType, a.normalized);
  }
  // Sparse entries replace single elements, so they go in after the dense data.
  if (a.sparse.isSparse && a.sparse.count > 0) {
    auto n = static_cast<size_t>(a.sparse.count);
    int ib = ComponentBytes(a.sparse.indices.componentType);
    // Float indices are refused here. Signed types get through, and a negative value is caught by
    // WholeIndex below.
    if (ib == 0 || a.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
      *error = "a sparse accessor has indices of the wrong type";
      return false;
    }
    const unsigned char* ip = ViewData(model, a.sparse.indices.bufferView, static_cast<size_t>(a.sparse.indices.byteOffset), n,
                                       static_cast<size_t>(ib), static_cast<size_t>(ib), error);
    // The values are looked up only when the indices were found, so `error` keeps the first
    // reason.
    const unsigned char* vp = ip ? ViewData(model, a.sparse.values.bufferView, static_cast<size_t>(a.sparse.values.byteOffset), n,
                                            elementBytes, elementBytes, error)
                                 : nullptr;
    if (!vp) return false;
    for (size_t i = 0; i < n; ++i) {
      const float named = ReadComponent(ip + i * static_cast<size_t>(ib), a.sparse.indices.componentType, false);
      // The element number comes from the file and is used to write into `out`, so it has to be
      // below the accessor's count.
      const long long whole = WholeIndex(named, a.count);
      if (whole < 0) {
        *error = "a sparse accessor names element " + std::to_string(named) + " of " + std::to_string(a.count);
        return false;
      }
      const auto index = static_cast<size_t>(whole);
      for (int c = 0; c < cc; ++c)
        out[index * static_cast<size_t>(cc) + static_cast<size_t>(c)] =
            ReadComponent(vp + i * elementBytes + static_cast<size_t>(c * cb), a.componentType, a.normalized);
    }
  }
  return true;
}

// ---------------------------------------------------------------- [mesh building]

// glTF's right-handed frame to the engine's left-handed one: x mirrored.
Vector3 Mirror(const float* p) { return {-p[0], p[1], p[2]}; }

// The result does to mirrored points what the original does to unmirrored ones, so it fits
// vertices that went through Mirror. The input is stored column by column, hence c * 4 + r. A
// translation of (2, 0, 0) becomes (-2, 0, 0), and m[0][0], negated twice, stays as it was.
Matrix4x4 MirrorMatrix(const float* columnMajor) {
  Matrix4x4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = columnMajor[c * 4 + r];
  // S M S with S = diag(-1, 1, 1, 1): row 0 and column 0 change sign (their crossing twice).
  for (int i = 0; i < 4; ++i) {
    m.m[0][i] = -m.m[0][i];
    m.m[i][0] = -m.m[i][0];
  }
  return m;
}

// -1 means the primitive has no such attribute; callers test for 0 or more.
int AttributeOf(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}
int TargetAttribute(const std::map<std::string, int>& target, const char* name) {
  auto it = target.find(name);
  return it == target.end() ? -1 : it->second;
}

std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh) {
  std::vector<std::string> names;
  // Adds one name for each list entry, empty when the entry is not a string, so the names stay in
  // step with the target numbers. BuildMesh replaces empty ones with "shape" and the number.
  auto read = [&](const tinygltf::Value& extras) {
    if (!extras.IsObject() || !extras.Has("targetNames")) return;
    const tinygltf::Value& list = extras.Get("targetNames");
    if (!list.IsArray()) return;
    for (size_t i = 0; i < list.ArrayLen(); ++i)
      names.push_back(list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>() : std::string());
  };
  read(mesh.extras);
  // The names may sit on the first primitive instead; they are looked for there only when the mesh
  // itself gave none.
  if (names.empty() && !mesh.primitives.empty()) read(mesh.primitives[0].extras);
  return names;
}

// Joins all primitives into one set of vertex arrays, with one sub-mesh for each. `base` is where
// a primitive's vertices start: after one of 4 vertices, index 2 of the next becomes 6. Each array
// grows to base + n even when the attribute is absent, so one index fits them all.
std::unique_ptr<Mesh> BuildMesh(const tinygltf::Model& model, size_t meshIndex, int skinIndex, std::string* error) {
  const tinygltf::Mesh& gm = model.meshes[meshIndex];
  auto fail = [&](const std::string& what) -> std::unique_ptr<Mesh> {
    *error = "mesh '" + (gm.name.empty() ? std::to_string(meshIndex) : gm.name) + "': " + what;
    return nullptr;
  };

  size_t targetCount = 0;
  // The largest count over the primitives; those with fewer targets get zero deltas for the rest.
  for (const auto& p : gm.primitives) targetCount = std::max(targetCount, p.targets.size());

  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uv;
  std::vector<BoneWeight> weights;
  std::vector<std::vector<int>> subMeshes;
  std::vector<std::vector<Vector3>> dPos(targetCount), dNrm(targetCount);
  bool anyNormals = false, anyUv = false, anyNormalDeltas = false, anySkin = false;
  // Scratch shared by the reads below. ReadFloats replaces its contents, so each result must be
  // used before the next read.
  std::vector<float> buf;

  for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& prim = gm.primitives[pi];
    const std::string at = "primitive " + std::to_string(pi) + ": ";
    std::string e;
    int posAcc = AttributeOf(prim, "POSITION");
    if (posAcc < 0) return fail(at + "no POSITION");
    if (!ReadFloats(model, posAcc, 3, buf, &e)) return fail(at + e);
    // POSITION sets the vertex count n, and the other attributes have to match it.
    const size_t base = positions.size(), n = buf.size() / 3;
    if (base + n > kMaxVertices) return fail("too many vertices");
    for (size_t i = 0; i < n; ++i) positions.push_back(Mirror(&buf[i * 3]));

    normals.resize(base + n, Vector3::zero());
    if (int acc = AttributeOf(prim, "NORMAL"); acc >= 0) {
      // `e` is empty when the read itself worked, so an empty `e` here means that the counts
      // differ. The reads below follow the same pattern.
      if (!ReadFloats(model, acc, 3, buf, &e) || buf.size() != n * 3) return fail(at + (e.empty() ? "NORMAL count differs" : e));
      for (size_t i = 0; i < n; ++i) normals[base + i] = Mirror(&buf[i * 3]);
      anyNormals = true;
    }
    uv.resize(base + n, Vector2::zero());
    if (int acc = AttributeOf(prim, "TEXCOORD_0"); acc >= 0) {
      if (!ReadFloats(model, acc, 2, buf, &e) || buf.size() != n * 2) return fail(at + (e.empty() ? "TEXCOORD_0 count differs" : e));
      // glTF's uv origin is the top-left of the image; the engine's is the bottom-left.
      for (size_t i = 0; i < n; ++i) uv[base + i] = {buf[i * 2], 1.0f - buf[i * 2 + 1]};
      anyUv = true;
    }
    weights.resize(base + n);
    int jAcc = AttributeOf(prim, "JOINTS_0"), wAcc = AttributeOf(prim, "WEIGHTS_0");
    // Joints without weights, or the reverse, are ignored and do not mark the mesh as skinned.
    if (jAcc >= 0 && wAcc >= 0) {
      std::vector<float> joints;
      if (!ReadFloats(model, jAcc, 4, joints, &e) || joints.size() != n * 4) return fail(at + (e.empty() ? "JOINTS_0 count differs" : e));
      if (!ReadFloats(model, wAcc, 4, buf, &e) || buf.size() != n * 4) return fail(at + (e.empty() ? "WEIGHTS_0 count differs" : e));
      for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
          // Not a joint index at all: -1, which the skin's check refuses when it carries weight.
          weights[base + i].boneIndex[k] = static_cast<int>(WholeIndex(joints[i * 4 + static_cast<size_t>(k)], INT32_MAX));
          weights[base + i].weight[k] = buf[i * 4 + static_cast<size_t>(k)];
        }
      anySkin = true;
    }

    for (size_t t = 0; t < targetCount; ++t) {
      dPos[t].resize(base + n, Vector3::zero());
      dNrm[t].resize(base + n, Vector3::zero());
      // The deltas were resized before this, so a primitive without the target still fills its
      // stretch with zeros.
      if (t >= prim.targets.size()) continue;
      if (int acc = TargetAttribute(prim.targets[t], "POSITION"); acc >= 0) {
        if (!ReadFloats(model, acc, 3, buf, &e) || buf.size() != n * 3) return fail(at + "target " + std::to_string(t) + ": " + (e.empty() ? "count differs" : e));
        for (size_t i = 0; i < n; ++i) dPos[t][base + i] = Mirror(&buf[i * 3]);
      }
      if (int acc = TargetAttribute(prim.targets[t], "NORMAL"); acc >= 0) {
        if (!ReadFloats(model, acc, 3, buf, &e) || buf.size() != n * 3) return fail(at + "target " + std::to_string(t) + ": " + (e.empty() ? "count differs" : e));
        for (size_t i = 0; i < n; ++i) dNrm[t][base + i] = Mirror(&buf[i * 3]);
        anyNormalDeltas = true;
      }
    }

    std::vector<int> tris;
    // A negative mode is read as unset, for which triangles are the default.
    const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
    // Points, lines, strips and fans are not converted. Their index list stays empty, but the
    // sub-mesh is still added below, so sub-mesh numbers remain primitive numbers.
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      if (prim.indices >= 0) {
        if (!ReadFloats(model, prim.indices, 1, buf, &e)) return fail(at + "indices: " + e);
      } else {
        // Without indices the vertices are used in order: 6 vertices give 0 to 5, two triangles.
        buf.resize(n);
        for (size_t i = 0; i < n; ++i) buf[i] = static_cast<float>(i);
      }
      if (buf.size() % 3 != 0) return fail(at + "the index count is not a multiple of 3");
      tris.reserve(buf.size());
      for (size_t i = 0; i + 2 < buf.size(); i += 3) {
        // Indices are checked against this primitive's own n, before `base` is added, so a
        // primitive cannot reach the vertices of another.
        const long long a = WholeIndex(buf[i], n), b = WholeIndex(buf[i + 1], n), c = WholeIndex(buf[i + 2], n);
        if (a < 0 || b < 0 || c < 0) return fail(at + "an index is outside the primitive's vertices");
        // Mirroring turns the winding around: swap two corners to keep the front side.
        tris.push_back(static_cast<int>(base + static_cast<size_t>(a)));
        // With base 4, the triangle 0, 1, 2 is stored as 4, 6, 5.
        tris.push_back(static_cast<int>(base + static_cast<size_t>(c)));
        tris.push_back(static_cast<int>(base + static_cast<size_t>(b)));
      }
    }
    subMeshes.push_back(std::move(tris));
  }

  // From here on the arrays are moved into the mesh and must not be read again. `weights` stays
  // until the skin has been checked.
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName(gm.name.empty() ? "mesh" + std::to_string(meshIndex) : gm.name);
  mesh->SetVertices(std::move(positions));
  if (anyNormals) mesh->SetNormals(std::move(normals));
  if (anyUv) mesh->SetUV(std::move(uv));
  mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
  for (size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
  // Runs only when no primitive brought normals, and after the triangles are set, because the
  // normals are worked out from them.
  if (!anyNormals) mesh->RecalculateNormals();

  std::vector<std::string> names = TargetNames(gm);
  for (size_t t = 0; t < targetCount; ++t) {
    // Uses the name from the file when there is one; target 2 without a name becomes "shape2".
    std::string shapeName = t < names.size() && !names[t].empty() ? names[t] : "shape" + std::to_string(t);
    mesh->AddBlendShape(std::move(shapeName), std::move(dPos[t]), anyNormalDeltas ? std::move(dNrm[t]) : std::vector<Vector3>{});
  }

  // SkinOf has already checked that the index is within model.skins. A skin on a mesh without
  // joint data is left out.
  if (skinIndex >= 0 && anySkin) {
    const tinygltf::Skin& skin = model.skins[static_cast<size_t>(skinIndex)];
    const size_t joints = skin.joints.size();
    std::vector<Matrix4x4> bindposes(joints);
    if (skin.inverseBindMatrices >= 0) {
      std::string e;
      // More matrices than joints are accepted and the surplus ignored; fewer are an error. Two
      // joints need at least 32 floats.
      if (!ReadFloats(model, skin.inverseBindMatrices, 16, buf, &e) || buf.size() < joints * 16) return fail("skin: " + (e.empty() ? "too few inverse bind matrices" : e));
      for (size_t j = 0; j < joints; ++j) bindposes[j] = MirrorMatrix(&buf[j * 16]);
    }
    std::vector<std::string> boneNames(joints);
    for (size_t j = 0; j < joints; ++j) {
      // Names keep the order of the skin's joints, which is what boneIndex counts in. A joint that
      // names no existing node keeps an empty name.
      int node = skin.joints[j];
      if (node >= 0 && static_cast<size_t>(node) < model.nodes.size()) boneNames[j] = model.nodes[static_cast<size_t>(node)].name;
    }
    // Only slots with a weight above 0 are checked, since unused slots may hold any index. This
    // must come before the weights are handed to the mesh.
    for (const BoneWeight& w : weights)
      for (int k = 0; k < 4; ++k)
        if (w.weight[k] > 0 && (w.boneIndex[k] < 0 || static_cast<size_t>(w.boneIndex[k]) >= joints))
          return fail("skin: a vertex names joint " + std::to_string(w.boneIndex[k]) + " of " + std::to_string(joints));
    mesh->SetBindposes(std::move(bindposes));
    mesh->SetBoneNames(std::move(boneNames));
    mesh->SetBoneWeights(std::move(weights));
  }
  // Needs the final vertices, so it comes last.
  mesh->RecalculateBounds();
  return mesh;
}

// The skin of the first node that shows a mesh (-1 without one).
int SkinOf(const tinygltf::Model& model, size_t meshIndex) {
  // A mesh shown by several nodes takes the skin of the first one that has a usable skin; nodes
  // with no skin or an index out of range are passed over.
  for (const tinygltf::Node& n : model.nodes)
    if (n.mesh == static_cast<int>(meshIndex) && n.skin >= 0 && static_cast<size_t>(n.skin) < model.skins.size()) return n.skin;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- [entry points]

namespace {
// Every mesh of a model read by `read`; none (with `error`) when one of them fails.
template <class Read>
std::vector<std::unique_ptr<Mesh>> BuildAll(Read read, std::string* error) {
  std::vector<std::unique_ptr<Mesh>> meshes;
  // Collects the reason locally, because `error` may be null here while the readers and BuildMesh
  // always write to theirs.
  std::string why;
  tinygltf::Model model;
  if (!read(&model, &why)) {
    if (error) *error = why;
    return meshes;
  }
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    std::unique_ptr<Mesh> m = BuildMesh(model, i, SkinOf(model, i), &why);
    if (!m) {
      if (error) *error = why;
      // Drops the meshes already built, so a caller gets all of them or none.
      meshes.clear();
      return meshes;
    }
    meshes.push_back(std::move(m));
  }
  // A model that parses but holds no meshes also returns an empty list; the message tells the
  // caller why.
  if (meshes.empty() && error) *error = "the file has no mesh";
  return meshes;
}
}  // namespace

std::vector<std::unique_ptr<Mesh>> LoadMeshes(const std::string& path, std::string* error) {
  return BuildAll([&](tinygltf::Model* model, std::string* why) { return ReadModel(path, model, why); }, error);
}

namespace {
// Gives one mesh from a file that may hold several. `error` must not be null.
std::unique_ptr<Mesh> ReadMeshFile(const std::string& path, std::string* error) {
  tinygltf::Model model;
  if (!ReadModel(path, &model, error)) return nullptr;
  if (model.meshes.empty()) {
    *error = "the file has no mesh";
    return nullptr;
  }
  // The first mesh with a skin wins, and without one the first mesh is taken. In a file with a
  // plain mesh 0 and a skinned mesh 1, mesh 1 is loaded.
  size_t chosen = 0;
  for (size_t i = 0; i < model.meshes.size(); ++i)
    if (SkinOf(model, i) >= 0) {
      chosen = i;
      break;
    }
  std::unique_ptr<Mesh> mesh = BuildMesh(model, chosen, SkinOf(model, chosen), error);
  // The file's name replaces the one stored inside: "props/car.glb" gives "car".
  if (mesh) mesh->SetName(fs::path(path).stem().string());
  return mesh;
}

struct RegisterMeshLoaders {
  // The global object below runs this during static initialisation, so both extensions are
  // registered without an explicit call.
  RegisterMeshLoaders() {
    auto loader = [](const std::string& file, std::string* error) -> std::unique_ptr<Object> {
      // The asset database reports a failure with the content path.
      std::string why;
      std::unique_ptr<Mesh> mesh = ReadMeshFile(file, &why);
      if (!mesh && error) *error = why;
      return mesh;
    };
    AssetDatabase::RegisterLoader("glb", loader);
    AssetDatabase::RegisterLoader("gltf", loader);
  }
} g_registerMeshLoaders;
}  // namespace

std::vector<std::unique_ptr<Mesh>> LoadMeshesFromMemory(const std::vector<unsigned char>& bytes, bool binary,
                                                       const std::string& folder, std::string* error) {
  // Here the caller says whether the bytes are binary; LooksBinary is not asked. `folder` is the
  // only place external buffers may be read from.
  return BuildAll(
      [&](tinygltf::Model* model, std::string* why) { return ReadModelBytes(bytes, folder, binary, model, why); }, error);
}

// Unlike the registered loader, this one logs the failure itself, with the path in front, and
// copies the same text to `error` when that is given.
std::unique_ptr<Mesh> LoadMesh(const std::string& path, std::string* error) {
  std::string why;
  std::unique_ptr<Mesh> mesh = ReadMeshFile(path, &why);
  if (!mesh) {
    why = "Mesh '" + path + "': " + why;
    Log::Error(why);
    if (error) *error = why;
  }
  return mesh;
}

}  // namespace engine::Gltf
