// Field overrides of prefab instances: {"path": "[#id | child/path][:Component[n]].field…", "value": …}
// applied to the copy of the prefab in the second pass of the file's reading, with an error naming
// the JSON path for every part of the path that does not lead to a field.
#include <cctype>  // Required for: std::isdigit

#include "engine/scene/internal/FileReader.h"

namespace engine::scene_internal {

// "steps[1].label" → steps, [1], label
bool FileReader::ParseSteps(const std::string& text, std::vector<PathStep>* steps) {
  // Names are stored with index -1 and list indices with an empty name, which is how Navigate
  // tells them apart.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      size_t close = text.find(']', i);
      // Refuses a bracket that is never closed, and the empty "[]".
      if (close == std::string::npos || close == i + 1) return false;
      std::string digits = text.substr(i + 1, close - i - 1);
      // Nine digits at most keep std::stol in range even where long has 32 bits: 999999999 is
      // below 2147483647.
      if (digits.size() > 9) return false;
      for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      steps->push_back({"", std::stol(digits)});
      i = close + 1;
    } else {
      if (text[i] == '.') {
        if (steps->empty()) return false;
        ++i;
      }
      size_t end = text.find_first_of(".[", i);
      if (end == std::string::npos) end = text.size();
      // An empty name means two dots in a row, as in "a..b", or a dot at the end, as in "a.".
      if (end == i) return false;
      steps->push_back({text.substr(i, end - i), -1});
      i = end;
    }
  }
  // The first step has to be a name, since there is no list yet that "[0]" could index.
  return !steps->empty() && steps->front().index < 0;
}

bool FileReader::Navigate(const std::vector<FieldInfo>& fields, void* self, const std::vector<PathStep>& steps,
                          size_t first, const std::string& where, const std::string& path, const TypeDesc** type,
                          void** value) {
  // Walks from `self` along the steps, keeping `t` and `v` as the type and address of the same
  // value. `type` and `value` are written only on success. With no break in the search, the later
  // of two fields with the same name is taken.
  const FieldInfo* f = nullptr;
  for (const FieldInfo& candidate : fields)
    if (candidate.name == steps[first].name) f = &candidate;
  if (!f) {
    Error(path, "unknown field " + Quote(steps[first].name) + " of " + where);
    return false;
  }
  const TypeDesc* t = f->type;
  void* v = f->Address(self);
  for (size_t i = first + 1; i < steps.size(); ++i) {
    const PathStep& s = steps[i];
    if (s.index >= 0) {
      if (t->kind != Kind::List) {
        Error(path, Quote(steps[i - 1].name) + " is not a list");
        return false;
      }
      size_t n = t->listSize(v);
      if (static_cast<size_t>(s.index) >= n) {
        Error(path, "index " + std::to_string(s.index) + " out of range (the list has " + std::to_string(n) + ")");
        return false;
      }
      // The address must be found while `t` is still the list type; only then does `t` become the
      // element type.
      v = t->listAt(v, static_cast<size_t>(s.index));
      t = t->element;
    } else {
      if (t->kind != Kind::Record) {
        Error(path, "a " + t->name + " has no field " + Quote(s.name));
        return false;
      }
      const FieldInfo* sub = nullptr;
      for (const FieldInfo& candidate : t->fields)
        if (candidate.name == s.name) sub = &candidate;
      if (!sub) {
        Error(path, "unknown field " + Quote(s.name) + " of " + t->name);
        return false;
      }
      v = sub->Address(v);
      t = sub->type;
    }
  }
  *type = t;
  *value = v;
  return true;
}

// {"path": "[#id | child/path][:Component[n]].field(.sub|[i])*", "value": …}
void FileReader::ApplyOverride(GameObject* instance, const std::string& prefab, const std::map<std::string, Object*>& local,
                               const Json& ov, const std::string& path) {
  // Example: "body/arm:Light[1].color" finds the child body/arm, takes the second component that
  // is a Light, and writes the value to its field color. Each failure adds an error and leaves the
  // instance unchanged.
  if (!ov.is_object()) {
    Error(path, "expected {\"path\": …, \"value\": …}, got " + Describe(ov));
    return;
  }
  // Unknown keys are reported, but the override is still applied.
  for (auto it = ov.begin(); it != ov.end(); ++it)
    if (it.key() != "path" && it.key() != "value") Error(Member(path, it.key()), "unknown field");
  auto pit = ov.find("path");
  auto vit = ov.find("value");
  if (pit == ov.end() || vit == ov.end()) {
    Error(path, pit == ov.end() ? "missing \"path\"" : "missing \"value\"");
    return;
  }
  const std::string at = Member(path, "path");
  const std::string vat = Member(path, "value");
  std::string text;
  if (!ReadString(*pit, at, &text)) return;

  // The object or component addressed.
  Object* target = instance;
  std::string where = "the instance root";
  size_t i = 0;
  if (!text.empty() && text[0] == '#') {
    // The id ends at the first '.' or ':', so an id containing either cannot be addressed.
    size_t end = text.find_first_of(".:", 1);
    std::string id = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    auto found = local.find(id);
    if (found == local.end()) {
      Error(at, "no id " + Quote(id) + " in prefab " + Quote(prefab));
      return;
    }
    // This may be a component as well as an object, which is why the code below tests with
    // dynamic_cast.
    target = found->second;
    where = Quote("#" + id);
    i = end == std::string::npos ? text.size() : end;
  } else {
    size_t end = text.find_first_of(".:");
    std::string objectPath = text.substr(0, end);
    // An empty object path, as in ".name" or ":Light.color", leaves the instance root as the
    // target.
    if (!objectPath.empty()) {
      Transform* t = instance->transform()->Find(objectPath);
      if (!t) {
        Error(at, "no object " + Quote(objectPath) + " in the instance of " + Quote(prefab));
        return;
      }
      target = t->gameObject();
      where = Quote(objectPath);
    }
    i = end == std::string::npos ? text.size() : end;
  }
  if (i < text.size() && text[i] == ':') {
    auto* go = dynamic_cast<GameObject*>(target);
    size_t end = text.find('.', i);
    std::string spec = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    long nth = 0;
    // For "Light[1]" the bracket is at 5 and the length is 8, so one digit is taken from position
    // 6 and `spec` shrinks to "Light". Without a bracket, `nth` stays 0 and the first match is
    // used.
    if (size_t br = spec.find('['); br != std::string::npos && spec.back() == ']') {
      std::string digits = spec.substr(br + 1, spec.size() - br - 2);
      bool ok = !digits.empty() && digits.size() <= 9;
      for (char c : digits) ok = ok && std::isdigit(static_cast<unsigned char>(c));
      if (!ok) {
        Error(at, "bad component index in " + Quote(spec));
        return;
      }
      nth = std::stol(digits);
      spec = spec.substr(0, br);
    }
    const TypeInfo* type = Reflection::FindType(spec);
    if (!go) {
      Error(at, where + " is a component; \":" + spec + "\" needs an object");
      return;
    }
    if (!type) {
      Error(at, "unknown type " + Quote(spec));
      return;
    }
    Component* found = nullptr;
    long seen = 0;
    // isInstance also accepts derived classes, and `seen` grows only on a match. The index
    // therefore counts matching components from 0, not positions in the whole list.
    for (auto& c : go->components())
      if (type->isInstance(c.get()) && seen++ == nth) {
        found = c.get();
        break;
      }
    if (!found) {
      Error(at, "no component " + Quote(spec) + (nth ? "[" + std::to_string(nth) + "]" : "") + " on " + where);
      return;
    }
    target = found;
    where = Quote(spec) + " on " + where;
    i = end == std::string::npos ? text.size() : end;
  }
  std::vector<PathStep> steps;
  // A path that stops at the object or component fails here, because a field is required.
  if (i >= text.size() || text[i] != '.' || !ParseSteps(text.substr(i + 1), &steps)) {
    Error(at, "expected \".field\" after the object or component in " + Quote(text));
    return;
  }

  // The value.
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    const std::string& head = steps[0].name;
    if (head == "transform") {
      // "transform" alone and "transform[0]" name no member, so both are refused.
      if (steps.size() < 2 || steps[1].index >= 0) {
        Error(at, "expected transform.position, transform.rotation, transform.scale or a field of the transform");
        return;
      }
      Transform* t = go->transform();
      const std::string& member = steps[1].name;
      // These three names go to ReadTransformMember when they end the path. Anything longer, such
      // as "transform.position.x", is looked up among the reflected fields.
      if (steps.size() == 2 && (member == "position" || member == "rotation" || member == "scale")) {
        ReadTransformMember(t, member, *vit, vat);
        return;
      }
      const TypeDesc* type = nullptr;
      void* value = nullptr;
      // Starts at step 1, because step 0 is the word "transform" itself.
      if (Navigate(t->GetType().fields, t->GetType().cast(t), steps, 1, "the transform of " + where, at, &type, &value))
        ReadValue(*type, value, *vit, vat);
      return;
    }
    if (steps.size() == 1 && ReadObjectProperty(go, head, *vit, vat)) return;
    // Keeps the four valid names away from the unknown-field error when ReadObjectProperty
    // returned false.
    if (steps.size() == 1 && (head == "name" || head == "active" || head == "layer" || head == "tag")) return;
    Error(at, "unknown field " + Quote(head) + " of an object (name, active, layer, tag, transform.…)");
    return;
  }
  // Relies on `target` being a component whenever it is not a GameObject, so the id map may hold
  // only those two kinds.
  auto* c = static_cast<Component*>(target);
  // Handled before the reflected fields, so that the change goes through SetEnabled. A value that
  // ReadBool rejects leaves the state alone.
  if (steps.size() == 1 && steps[0].name == "enabled") {
    bool enabled = true;
    if (ReadBool(*vit, vat, &enabled)) c->SetEnabled(enabled);
    return;
  }
  const TypeInfo& type = c->GetType();
  const TypeDesc* ftype = nullptr;
  void* value = nullptr;
  // Starts at step 0, as no word of the path has been used up yet. ReadValue then writes straight
  // into the component's own memory.
  if (Navigate(type.fields, type.cast(c), steps, 0, where, at, &ftype, &value)) ReadValue(*ftype, value, *vit, vat);
}

}  // namespace engine::scene_internal
