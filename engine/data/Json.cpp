/*
 * Converts values described by a TypeDesc to JSON and back without knowing their C++ types.
 * ToJsonValue walks the descriptor and the value together and builds the JSON tree; Reader walks
 * the descriptor and a JSON tree and stores what it finds through untyped pointers. The text
 * functions add parsing and dumping around these two. A supported kind needs a case in both walks,
 * and the pointer passed in must really point to the type that the descriptor describes.
 */
#include "engine/data/Json.h"

#include <charconv>  // Required for: to_chars/from_chars, the shortest float text
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine::JsonUtility {

namespace {

// The double nearest to the shortest text of `f`: nlohmann prints it as that text (0.1f → 0.1)
// and it reads back as the same float.
double ShortestFloat(float f) {
  // Infinity and NaN have no decimal text to shorten; nlohmann dumps them as null.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto written = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  // to_chars writes no terminating zero, so the end it returned marks where the text stops.
  // Widening 0.1f directly would print as 0.10000000149011612.
  std::from_chars(buf, written.ptr, d);
  return d;
}

// The float members of the math kinds, in their JSON order.
struct Components {
  const char* names[4];
  float* values[4];
  // Entries in use in both arrays; it stays 0 for a kind that is not one of the math types.
  int count = 0;
};

// Pairs the member names with pointers into the object at v, so writing through them changes that
// object. With a null v the names and the count are still filled in and the pointers are null,
// which lets Reader check the JSON without a target.
Components ComponentsOf(Kind kind, void* v) {
  Components c{};
  auto set = [&c](std::initializer_list<const char*> names, std::initializer_list<float*> values) {
    int i = 0;
    for (const char* n : names) c.names[i++] = n;
    c.count = i;
    i = 0;
    for (float* p : values) c.values[i++] = p;
  };
  switch (kind) {
    case Kind::Vector2: {
      auto* p = static_cast<Vector2*>(v);
      set({"x", "y"}, {p ? &p->x : nullptr, p ? &p->y : nullptr});
      break;
    }
    case Kind::Vector3: {
      auto* p = static_cast<Vector3*>(v);
      set({"x", "y", "z"}, {p ? &p->x : nullptr, p ? &p->y : nullptr, p ? &p->z : nullptr});
      break;
    }
    case Kind::Vector4: {
      auto* p = static_cast<Vector4*>(v);
      set({"x", "y", "z", "w"}, {p ? &p->x : nullptr, p ? &p->y : nullptr, p ? &p->z : nullptr, p ? &p->w : nullptr});
      break;
    }
    case Kind::Quaternion: {
      auto* p = static_cast<Quaternion*>(v);
      set({"x", "y", "z", "w"}, {p ? &p->x : nullptr, p ? &p->y : nullptr, p ? &p->z : nullptr, p ? &p->w : nullptr});
      break;
    }
    case Kind::Color: {
      auto* p = static_cast<Color*>(v);
      set({"r", "g", "b", "a"}, {p ? &p->r : nullptr, p ? &p->g : nullptr, p ? &p->b : nullptr, p ? &p->a : nullptr});
      break;
    }
    default: break;
  }
  return c;
}

std::string Found(const OrderedJson& j) { return std::string("found ") + j.type_name(); }

// An integral JSON number as int64 (3 and 3.0 both count); false for anything else.
bool IntegerOf(const OrderedJson& j, int64_t* out, bool* outOfRange) {
  *outOfRange = false;
  // Must come before the is_number_integer test, which is also true for unsigned numbers and would
  // let a huge one be converted to a negative int64.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    // Still counts as an integer, so the caller can report it as out of range and not as the wrong
    // type. *out is not set in that case.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      *outOfRange = true;
      return true;
    }
    *out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    *out = j.get<int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A number with a fraction, such as 3.5, is not an integer here.
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    // The limits lie just inside the int64 range of about 9.223e18, so the cast below is well
    // defined.
    if (d < -9.2e18 || d > 9.2e18) {
      *outOfRange = true;
      return true;
    }
    *out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

// A float member holds a number a float can: a larger one would be written back as null (JSON has
// no infinity) and the record could not be read again.
bool FitsFloat(const OrderedJson& j) { return std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(); }

// Reads JSON into a value. With a null value it only checks, so a failed read changes nothing:
// FromJsonValue checks first, then writes.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}

  // Recurses through records and lists. The path grows by one step before each child and is cut
  // back to its mark after the child succeeds; on failure it is left as it is, since Fail has
  // already used it to name the exact spot.
  bool Read(const TypeDesc& t, const OrderedJson& j, void* v, std::string& path) {
    switch (t.kind) {
      case Kind::Bool:
        if (!j.is_boolean()) return Fail(path, "expected a boolean, " + Found(j));
        if (v) *static_cast<bool*>(v) = j.get<bool>();
        return true;
      case Kind::Int: {
        int64_t n = 0;
        bool outOfRange = false;
        if (!IntegerOf(j, &n, &outOfRange)) return Fail(path, "expected an integer, " + Found(j));
        // outOfRange has to be tested as well, because n is still 0 when it is set.
        if (outOfRange || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
          return Fail(path, "integer " + j.dump() + " is out of range");
        if (v) *static_cast<int*>(v) = static_cast<int>(n);
        return true;
      }
      case Kind::Float:
        if (!j.is_number()) return Fail(path, "expected a number, " + Found(j));
        if (!FitsFloat(j)) return Fail(path, "number " + j.dump() + " is out of the range of a float");
        if (v) *static_cast<float*>(v) = static_cast<float>(j.get<double>());
        return true;
      case Kind::Double:
        if (!j.is_number()) return Fail(path, "expected a number, " + Found(j));
        if (v) *static_cast<double*>(v) = j.get<double>();
        return true;
      case Kind::String:
        if (!j.is_string()) return Fail(path, "expected a string, " + Found(j));
        if (v) *static_cast<std::string*>(v) = j.get<std::string>();
        return true;
      case Kind::Vector2:
      case Kind::Vector3:
      case Kind::Vector4:
      case Kind::Quaternion:
      case Kind::Color: {
        if (!j.is_object()) return Fail(path, std::string("expected a ") + KindName(t.kind) + " object, " + Found(j));
        Components c = ComponentsOf(t.kind, v);
        for (int i = 0; i < c.count; ++i) {
          auto it = j.find(c.names[i]);
          // A missing component keeps the value it had, so {"x": 1} changes x alone.
          if (it == j.end()) continue;
          if (!it->is_number() || !FitsFloat(*it)) {
            path += '.';
            path += c.names[i];
            return Fail(path, it->is_number() ? "number " + it->dump() + " is out of the range of a float"
                                              : "expected a number, " + Found(*it));
          }
          if (c.values[i]) *c.values[i] = static_cast<float>(it->get<double>());
        }
        return true;
      }
      case Kind::Enum: {
        int value = 0;
        if (j.is_string()) {
          // A name must belong to the enum, while a number need only fit an int.
          if (!t.EnumValue(j.get<std::string>(), &value))
            return Fail(path, "'" + j.get<std::string>() + "' is not a value of " + t.name);
        } else {
          int64_t n = 0;
          bool outOfRange = false;
          if (!IntegerOf(j, &n, &outOfRange)) return Fail(path, "expected an integer or a name of " + t.name + ", " + Found(j));
          if (outOfRange || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return Fail(path, "integer " + j.dump() + " is out of range");
          value = static_cast<int>(n);
        }
        if (v && t.setEnum) t.setEnum(v, value);
        return true;
      }
      case Kind::Record: {
        if (!j.is_object()) return Fail(path, "expected an object (" + t.name + "), " + Found(j));
        for (const FieldInfo& f : t.fields) {
          auto it = j.find(f.name);
          if (it == j.end()) continue;
          size_t mark = path.size();
          path += '.';
          path += f.name;
          // An address is computed only when there is an object; during the check the null is
          // handed down to every nested member.
          if (!Read(*f.type, *it, v ? f.Address(v) : nullptr, path)) return false;
          path.resize(mark);
        }
        return true;
      }
      case Kind::List: {
        if (!j.is_array()) return Fail(path, "expected an array, " + Found(j));
        // The elements must exist before listAt is asked for their addresses. The check pass skips
        // both calls and takes its length from the JSON array.
        if (v) t.listResize(v, j.size());
        for (size_t i = 0; i < j.size(); ++i) {
          size_t mark = path.size();
          path += '[';
          path += std::to_string(i);
          path += ']';
          if (!Read(*t.element, j[i], v ? t.listAt(v, i) : nullptr, path)) return false;
          path.resize(mark);
        }
        return true;
      }
      case Kind::Ref:
        // A reference can only be cleared from JSON, never pointed at an object.
        if (!j.is_null()) return Fail(path, "expected null (references are not stored in JSON), " + Found(j));
        if (v && t.setRef) t.setRef(v, nullptr);
        return true;
    }
    // Reached only for a kind that has no case above.
    return Fail(path, "unsupported kind");
  }

 private:
  // Joins the path and the message, as in "$.pos.x: expected a number, found string". The false it
  // returns passes up through each level of Read.
  bool Fail(const std::string& path, const std::string& message) {
    if (error_) *error_ = path + ": " + message;
    return false;
  }

  std::string* error_;
};

}  // namespace

OrderedJson ToJsonValue(const TypeDesc& type, const void* value) {
  switch (type.kind) {
    case Kind::Bool: return *static_cast<const bool*>(value);
    case Kind::Int: return *static_cast<const int*>(value);
    case Kind::Float: return ShortestFloat(*static_cast<const float*>(value));
    case Kind::Double: return *static_cast<const double*>(value);
    case Kind::String: return *static_cast<const std::string*>(value);
    case Kind::Vector2:
    case Kind::Vector3:
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color: {
      // The const is cast away because ComponentsOf serves reading and writing; here the pointers
      // are only read.
      Components c = ComponentsOf(type.kind, const_cast<void*>(value));
      OrderedJson obj = OrderedJson::object();
      for (int i = 0; i < c.count; ++i) obj[c.names[i]] = ShortestFloat(*c.values[i]);
      return obj;
    }
    case Kind::Enum: return type.getEnum ? type.getEnum(value) : 0;
    case Kind::Record: {
      OrderedJson obj = OrderedJson::object();
      // The ordered JSON object keeps insertion order, so members come out in the order of
      // type.fields.
      for (const FieldInfo& f : type.fields) obj[f.name] = ToJsonValue(*f.type, f.Address(value));
      return obj;
    }
    case Kind::List: {
      OrderedJson arr = OrderedJson::array();
      // listAt is called with a non-const pointer, though the elements are only read here.
      void* list = const_cast<void*>(value);
      size_t n = type.listSize(value);
      for (size_t i = 0; i < n; ++i) arr.push_back(ToJsonValue(*type.element, type.listAt(list, i)));
      return arr;
    }
    case Kind::Ref: return nullptr;
  }
  return nullptr;
}

bool FromJsonValue(const TypeDesc& type, const OrderedJson& json, void* value, std::string* error,
                   const std::string& path) {
  std::string p = path;
  // The first pass has no target and reports errors; the value is written only after the whole
  // tree has passed. Writing in a single pass would leave a half-filled record when a late member
  // is wrong.
  if (!Reader(error).Read(type, json, nullptr, p)) return false;
  p = path;
  // The same checks have just passed on the same JSON, so this pass needs no error text.
  return Reader(nullptr).Read(type, json, value, p);
}

// An indent of -1 gives one line without white space. With the default error handler, dump would
// throw on invalid UTF-8 instead of replacing it.
std::string Dump(const OrderedJson& json) { return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

std::string ToJsonText(const TypeDesc& type, const void* value) { return Dump(ToJsonValue(type, value)); }

bool FromJsonText(const TypeDesc& type, const std::string& text, void* value, std::string* error) {
  OrderedJson json;
  // nlohmann reports bad text by throwing; the exception is turned into a false return here,
  // before value has been touched.
  try {
    json = OrderedJson::parse(text);
  } catch (const OrderedJson::exception& e) {
    // Syntax errors and numbers beyond a double (1e999) alike.
    if (error) *error = std::string("invalid JSON: ") + e.what();
    return false;
  }
  // "$" stands for the root of the document in error paths.
  return FromJsonValue(type, json, value, error, "$");
}

}  // namespace engine::JsonUtility
