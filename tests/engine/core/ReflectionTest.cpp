/*
 * Checks the runtime type descriptions: fields, enums, records, lists, references, and creation by
 * name. The types declared first are registered through the reflect macros, and the tests then
 * read and write real objects through the resulting descriptors. Access goes through untyped
 * pointers, so an object pointer must be converted with the type's cast before a field address is
 * taken from it. CoreItem is shaped to make that conversion matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace coretest {

// The values have gaps and one is negative, so lookups must go by value and not by position in the
// list.
enum class CoreMood : int { Calm = 0, Happy = 5, Angry = -2 };
ATELIER_ENUM(CoreMood)

struct CoreSlot {
  std::string label;
  int count = 0;
  ATELIER_RECORD(CoreSlot)
};

struct CoreLoadout {
  std::string name;
  std::vector<CoreSlot> slots;
  std::vector<float> weights;
  CoreMood mood = CoreMood::Calm;
  ATELIER_RECORD(CoreLoadout)
};

// An interface that is not an engine object: lists it first so the engine base is not at offset 0.
class CoreTintable {
 public:
  // Makes the interface polymorphic, which is what allows a dynamic_cast from it to an engine
  // type.
  virtual ~CoreTintable() = default;
  Color tint = Color::white();
  double tintStrength = 0.5;
};

class CoreItemBase : public Component {
  ATELIER_OBJECT(CoreItemBase, Component)
 public:
  int price = 10;
  std::string label = "base";
  void Sell() { price = 0; }
};

// With CoreTintable as the first base, the Object part sits at a different address from the
// CoreItem itself. Treating one pointer as the other would read the wrong memory.
class CoreItem : public CoreTintable, public CoreItemBase {
  ATELIER_OBJECT(CoreItem, CoreItemBase)
 public:
  float weight = 1.5f;
  bool rare = false;
  Vector3 offset;
  Quaternion turn;
  CoreMood mood = CoreMood::Happy;
  CoreLoadout loadout;
  Ref<CoreItemBase> partner;
  Ref<GameObject> anchor;
  Ref<CoreTintable> tintSource;  // a reference through an interface
  std::vector<Ref<Transform>> stops;
  // An item holds two separate strings of this name; the base one is reached only as
  // CoreItemBase::label.
  std::string label = "derived";  // redeclares the base's field name
};

ATELIER_REFLECT_ENUM(CoreMood) {
  e.Value("Calm", CoreMood::Calm).Value("Happy", CoreMood::Happy).Value("Angry", CoreMood::Angry);
}
ATELIER_REFLECT_RECORD(CoreSlot) { b.Field("label", &CoreSlot::label).Field("count", &CoreSlot::count); }
// The order of these calls sets the field indexes, and a test below relies on slots being 1 and
// weights 2.
ATELIER_REFLECT_RECORD(CoreLoadout) {
  b.Field("name", &CoreLoadout::name)
      .Field("slots", &CoreLoadout::slots)
      .Field("weights", &CoreLoadout::weights)
      .Field("mood", &CoreLoadout::mood);
}

}  // namespace coretest

using namespace coretest;

ATELIER_REFLECT(CoreItemBase) {
  b.Field("price", &CoreItemBase::price).Field("label", &CoreItemBase::label).Method("Sell", &CoreItemBase::Sell);
}
// tint and tintStrength are members of CoreTintable, which has no registration of its own, so they
// are listed here as fields of the item.
ATELIER_REFLECT(CoreItem) {
  b.Field("weight", &CoreItem::weight)
      .Field("rare", &CoreItem::rare)
      .Field("offset", &CoreItem::offset)
      .Field("turn", &CoreItem::turn)
      .Field("mood", &CoreItem::mood)
      .Field("loadout", &CoreItem::loadout)
      .Field("partner", &CoreItem::partner)
      .Field("anchor", &CoreItem::anchor)
      .Field("tintSource", &CoreItem::tintSource)
      .Field("stops", &CoreItem::stops)
      .Field("tint", &CoreItem::tint)
      .Field("tintStrength", &CoreItem::tintStrength)
      .Field("label", &CoreItem::label);
}

namespace {
// Turns the field list into "name:kind" strings, so that one comparison covers names, kinds and
// order.
std::vector<std::string> FieldNames(const TypeInfo& t) {
  std::vector<std::string> out;
  for (const FieldInfo& f : t.fields) out.push_back(f.name + ":" + KindName(f.type->kind));
  return out;
}
template <class T>
T& At(const TypeInfo& type, Object* o, const std::string& field) {
  // cast moves the Object pointer to the start of the described type, and Address adds the field's
  // place within it. The field name must exist in the type, and T must be the field's exact C++
  // type because nothing checks the conversion from void*.
  return *static_cast<T*>(type.FindField(field)->Address(type.cast(o)));
}
}  // namespace

TEST(Reflection, FieldsInheritedFirstInDeclarationOrder) {
  const TypeInfo& t = CoreItem::StaticType();
  EXPECT_EQ(t.name, "CoreItem");
  EXPECT_EQ(t.base, &CoreItemBase::StaticType());
  // label appears once, in the base's position after price, although the derived class registers
  // it last. A redeclared field replaces the inherited entry and keeps its place.
  EXPECT_EQ(FieldNames(t), (std::vector<std::string>{"price:int", "label:string", "weight:float", "rare:bool",
                                                     "offset:Vector3", "turn:Quaternion", "mood:enum", "loadout:record",
                                                     "partner:reference", "anchor:reference", "tintSource:reference",
                                                     "stops:list", "tint:Color", "tintStrength:double"}));
  EXPECT_EQ(Reflection::FindType("CoreItem"), &t);
  EXPECT_EQ(Reflection::FindType("NoSuchType"), nullptr);
  EXPECT_TRUE(t.IsComponent());
  EXPECT_TRUE(t.IsSubclassOf(Component::StaticType()));
  // The relation runs one way: the base is not a subclass of the derived type.
  EXPECT_FALSE(CoreItemBase::StaticType().IsSubclassOf(t));
  EXPECT_FALSE(t.IsAsset());
}

TEST(Reflection, FieldsAreReachedThroughMultipleInheritance) {
  atelier::test::TestWorld w;
  auto* item = w.Object("item")->AddComponent<CoreItem>();
  const TypeInfo& t = CoreItem::StaticType();
  // Guards the point of the test: if both addresses were equal, a missing pointer adjustment would
  // go unnoticed.
  ASSERT_NE(static_cast<void*>(static_cast<Object*>(item)), static_cast<void*>(item));  // the layout this tests
  At<int>(t, item, "price") = 42;
  At<std::string>(t, item, "label") = "hat";
  At<Color>(t, item, "tint") = Color::red();
  At<double>(t, item, "tintStrength") = 0.25;
  EXPECT_EQ(item->price, 42);
  EXPECT_EQ(item->label, "hat");
  EXPECT_EQ(item->CoreItemBase::label, "base");  // the redeclared name points at the derived field
  EXPECT_EQ(item->tint, Color::red());
  EXPECT_EQ(item->tintStrength, 0.25);
  // The same inherited field through the base's own type info.
  const TypeInfo& bt = CoreItemBase::StaticType();
  EXPECT_EQ(At<int>(bt, item, "price"), 42);
  // The base's own description still leads to the base string, which the write of "hat" did not
  // touch.
  EXPECT_EQ(At<std::string>(bt, item, "label"), "base");
}

TEST(Reflection, EnumsHaveNames) {
  const TypeDesc& d = TypeOf<CoreMood>();
  EXPECT_EQ(d.kind, Kind::Enum);
  EXPECT_EQ(d.name, "CoreMood");
  EXPECT_STREQ(d.EnumName(5), "Happy");
  EXPECT_STREQ(d.EnumName(-2), "Angry");
  // 3 lies between declared values and has no name, so the answer is null and not the nearest
  // entry.
  EXPECT_EQ(d.EnumName(3), nullptr);
  int v = 0;
  EXPECT_TRUE(d.EnumValue("Angry", &v));
  EXPECT_EQ(v, -2);
  EXPECT_FALSE(d.EnumValue("Sad", &v));
  CoreMood m = CoreMood::Calm;
  // Reads and writes go through plain integers, so code without the C++ enum type can still handle
  // the field.
  d.setEnum(&m, 5);
  EXPECT_EQ(m, CoreMood::Happy);
  EXPECT_EQ(d.getEnum(&m), 5);
}

TEST(Reflection, RecordsAndLists) {
  const TypeDesc& d = CoreLoadout::RecordType();
  EXPECT_EQ(d.kind, Kind::Record);
  // A fatal check, because the lines below index into the fields.
  ASSERT_EQ(d.fields.size(), 4u);
  const FieldInfo& slots = d.fields[1];
  EXPECT_EQ(slots.type->kind, Kind::List);
  EXPECT_EQ(slots.type->element, &CoreSlot::RecordType());
  EXPECT_EQ(slots.type->name, "list of CoreSlot");
  CoreLoadout l;
  void* list = slots.Address(&l);
  // The list is handled without knowing its element type: resize it, then ask for an element's
  // address. Such an address is good only until the list is resized again.
  slots.type->listResize(list, 2);
  EXPECT_EQ(slots.type->listSize(list), 2u);
  auto* second = static_cast<CoreSlot*>(slots.type->listAt(list, 1));
  second->label = "ring";
  EXPECT_EQ(l.slots[1].label, "ring");
  const TypeDesc& weights = *d.fields[2].type;
  EXPECT_EQ(weights.element->kind, Kind::Float);
  // Copying a record copies its lists.
  CoreLoadout copy;
  // The destination comes first, here and in CopyFields.
  d.copy(&copy, &l);
  EXPECT_EQ(copy.slots.size(), 2u);
  EXPECT_EQ(copy.slots[1].label, "ring");
}

TEST(Reflection, RefFieldsCheckTheTargetType) {
  atelier::test::TestWorld w;
  auto* item = w.Object("item")->AddComponent<CoreItem>();
  auto* other = w.Object("other")->AddComponent<CoreItem>();
  const TypeInfo& t = CoreItem::StaticType();
  const FieldInfo* partner = t.FindField("partner");
  const FieldInfo* tintSource = t.FindField("tintSource");
  ASSERT_TRUE(partner && tintSource);
  EXPECT_EQ(partner->type->refTarget, &CoreItemBase::StaticType());
  // With no engine type to name as target, the field reports null, and the value has to be tested
  // against the interface when it is set.
  EXPECT_EQ(tintSource->type->refTarget, nullptr);  // an interface
  void* self = t.cast(item);
  EXPECT_TRUE(partner->type->setRef(partner->Address(self), other));
  EXPECT_EQ(item->partner.get(), other);
  EXPECT_FALSE(partner->type->setRef(partner->Address(self), other->gameObject()));  // not a CoreItemBase
  // A refused assignment leaves the earlier reference in place.
  EXPECT_EQ(item->partner.get(), other);
  EXPECT_TRUE(tintSource->type->setRef(tintSource->Address(self), other));
  EXPECT_EQ(item->tintSource.get(), static_cast<CoreTintable*>(other));
  // getRef gives back the engine object and not the interface address, although the two differ for
  // this class.
  EXPECT_EQ(tintSource->type->getRef(tintSource->Address(self)), other);
  // Takes effect without a frame. Both references now read as null, including the one held through
  // the interface.
  Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(partner->type->getRef(partner->Address(self)), nullptr);
  EXPECT_FALSE(item->tintSource);
  EXPECT_TRUE(partner->type->setRef(partner->Address(self), nullptr));
}

TEST(Reflection, CopyFieldsCopiesEveryReflectedField) {
  atelier::test::TestWorld w;
  auto* a = w.Object("a")->AddComponent<CoreItem>();
  auto* b = w.Object("b")->AddComponent<CoreItem>();
  a->price = 7;
  // Only the derived label is reflected under CoreItem, so this base string must not reach b.
  a->CoreItemBase::label = "not reflected under this name";
  a->label = "scarf";
  a->weight = 3;
  a->offset = {1, 2, 3};
  a->mood = CoreMood::Angry;
  a->loadout.slots.push_back({"pin", 2});
  a->partner = b;
  a->anchor = a->gameObject();
  a->stops = {a->transform(), b->transform()};
  a->tint = Color::blue();
  Reflection::CopyFields(CoreItem::StaticType(), b, a);
  EXPECT_EQ(b->price, 7);
  EXPECT_EQ(b->label, "scarf");
  EXPECT_EQ(b->CoreItemBase::label, "base");
  EXPECT_EQ(b->weight, 3);
  EXPECT_EQ(b->offset, (Vector3{1, 2, 3}));
  EXPECT_EQ(b->mood, CoreMood::Angry);
  ASSERT_EQ(b->loadout.slots.size(), 1u);
  EXPECT_EQ(b->loadout.slots[0].count, 2);
  // References are copied as they are, not redirected to the copy: a pointed at b, so b now points
  // at itself, and its anchor is still a's object.
  EXPECT_EQ(b->partner.get(), b);
  EXPECT_EQ(b->anchor.get(), a->gameObject());
  // The vector arrives as a whole; b had no stops before the copy.
  EXPECT_EQ(b->stops.size(), 2u);
  EXPECT_EQ(b->tint, Color::blue());
}

TEST(Reflection, CreatesByNameAndInheritsOperations) {
  atelier::test::TestWorld w;
  const TypeInfo* t = Reflection::FindType("CoreItem");
  ASSERT_NE(t, nullptr);
  Component* c = w.Object("made")->AddComponent(*t);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(dynamic_cast<CoreItem*>(c), nullptr);
  auto sell = t->methods.find("Sell");
  // Sell was registered on the base only, yet it is found in the derived type's own method table.
  ASSERT_NE(sell, t->methods.end());
  // The stored operation takes a plain Component and finds the concrete type itself; the price of
  // 0 shows that it reached the right object.
  sell->second(*c);
  EXPECT_EQ(static_cast<CoreItem*>(c)->price, 0);
  EXPECT_EQ(w.Object("x")->AddComponent(Transform::StaticType()), nullptr);  // not creatable as a component here
}
