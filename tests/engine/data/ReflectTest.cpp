/*
 * Tests the type information kept for components and enums: lookup by name, the kind deduced for
 * each field, creation from a factory, and raw access to members. The lookup tests need only the
 * registered types, while those that create objects set up a World first. The last test uses all
 * of it through Instantiate, which must copy field values and redirect references that point
 * inside the copied tree.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/data/ComponentInfo.h"

using namespace eng;
using datatest::Probe;

// ProbeBase contributes a single field, reach, and it has to come before the fields Probe declares
// itself.
TEST(Reflect, RegistersTypesWithInheritedFieldsFirst) {
    const ComponentInfo* info = ComponentInfo::Find("Probe");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->canCreate());
    // Stops the test here if the list is empty, since front() on an empty list is undefined.
    ASSERT_FALSE(info->fields().empty());
    EXPECT_EQ(info->fields().front().name, "reach");
    EXPECT_EQ(info->FindField("spawn")->type->kind, FieldKind::Template);

    const ComponentInfo* base = ComponentInfo::Find("ProbeBase");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->canCreate()) << "abstract types lend fields but cannot be placed";
    EXPECT_EQ(base->fields().size(), 1u);
}

TEST(Reflect, DeducesKindsFromMembers) {
    const ComponentInfo* info = ComponentInfo::Find("Probe");
    struct Case {
        const char* field;
        FieldKind kind;
        std::string described;
    };
    // The description of a list contains that of its element, so modes reads "list of enum Mode"
    // and targets "list of reference to GameObject".
    const Case cases[] = {
        {"count", FieldKind::Int, "int"},
        {"speed", FieldKind::Float, "float"},
        {"mode", FieldKind::Enum, "enum Mode"},
        {"ease", FieldKind::Enum, "enum Ease"},
        {"tint", FieldKind::Color, "Color"},
        {"curve", FieldKind::Curve, "AnimationCurve"},
        {"modes", FieldKind::List, "list of enum Mode"},
        {"target", FieldKind::ObjectRef, "reference to GameObject"},
        {"pivot", FieldKind::TransformRef, "reference to Transform"},
        {"partner", FieldKind::ComponentRef, "reference to Probe"},
        {"targets", FieldKind::List, "list of reference to GameObject"},
    };
    for (const Case& c : cases) {
        const Field* f = info->FindField(c.field);
        // Ends the whole test at a missing field because the next lines dereference it; a wrong
        // kind or description only records a failure and lets the other rows run.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->type->kind, c.kind) << c.field;
        EXPECT_EQ(f->type->Describe(), c.described) << c.field;
    }
}

TEST(Reflect, EnumsKeepTheirValuesAndNames) {
    const EnumInfo* mode = EnumInfo::Find("Mode");
    ASSERT_NE(mode, nullptr);
    // Starts at a value the test does not expect from Parse, so the 7 below must have been written
    // by the call.
    int v = -1;
    EXPECT_TRUE(mode->Parse("Carry", v));
    EXPECT_EQ(v, 7);
    // Names match by exact case, so "carry" is refused although "Carry" is valid.
    EXPECT_FALSE(mode->Parse("carry", v));
    EXPECT_STREQ(mode->NameOf(3), "Dig");
    // Enum values may have gaps: 3 is Dig, but 4 has no name. NameOf answers with null there, so a
    // caller must check before using the result as a string.
    EXPECT_EQ(mode->NameOf(4), nullptr);
    ASSERT_NE(EnumInfo::Find("Ease"), nullptr);
    EXPECT_TRUE(EnumInfo::Find("Ease")->Parse("InOutSine", v));
}

TEST(Reflect, FactoryGivesDefaultsAndAWorkingCloner) {
    World world;
    const ComponentInfo* info = ComponentInfo::Find("Probe");
    // The cast is unchecked and holds only because info was looked up under "Probe".
    auto* probe = static_cast<const Probe*>(info->defaults());
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->reach(), 2.5f);

    GameObject* go = GameObject::Create("holder");
    // The component is made from its type information alone and comes back as a base pointer, so
    // its type name is checked before the downcast below.
    Component* c = go->AttachComponent(info->Create());
    EXPECT_STREQ(c->typeName(), "Probe");
    // 9 differs from the default of 3, so finding it in the copy shows that the value was cloned
    // and not just default-constructed.
    static_cast<Probe*>(c)->count = 9;
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 9);
}

// In(p) yields the untyped address of the member within that one object, so the caller must cast
// it to the field's real type. Writing through the address and reading through the normal member
// shows that both reach the same storage.
TEST(Reflect, FieldAccessReadsAndWritesTheMember) {
    World world;
    GameObject* go = GameObject::Create("holder");
    auto* p = go->AddComponent<Probe>();
    const ComponentInfo* info = ComponentInfo::Of(p);
    ASSERT_NE(info, nullptr);
    *static_cast<float*>(info->FindField("reach")->In(p)) = 7.0f;
    EXPECT_FLOAT_EQ(p->reach(), 7.0f);
    const FieldType& modeType = *info->FindField("mode")->type;
    // setEnum takes the underlying number; 7 is the value of Carry.
    modeType.setEnum(info->FindField("mode")->In(p), 7);
    EXPECT_EQ(p->mode, datatest::Mode::Carry);
    const FieldType& partnerType = *info->FindField("partner")->type;
    // setRef checks the type and reports a refusal through its return value, so callers should
    // look at it.
    EXPECT_FALSE(partnerType.setRef(info->FindField("partner")->In(p), go->transform())) << "a transform is not a Probe";
    EXPECT_TRUE(partnerType.setRef(info->FindField("partner")->In(p), p));
    EXPECT_EQ(p->partner.get(), p);
}

TEST(Reflect, InstantiatePointsInnerReferencesAtTheCopies) {
    World world;
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* probe = root->AddComponent<Probe>();
    probe->target = child;
    probe->pivot = child->transform();
    // A component that refers to itself must end up referring to its own copy.
    probe->partner = probe;
    probe->targets = {Ref<GameObject>(child), Ref<GameObject>(outside), Ref<GameObject>(root)};
    // This reference runs upwards, from a child to a component on the root, so remapping has to
    // work in both directions of the tree.
    auto* watcher = child->AddComponent<datatest::Watcher>();
    watcher->partner = probe;

    GameObject* copy = Instantiate(root);
    auto* cp = copy->GetComponent<Probe>();
    GameObject* cchild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(cp->target.get(), cchild);
    EXPECT_EQ(cp->pivot.get(), cchild->transform());
    EXPECT_EQ(cp->partner.get(), cp);
    ASSERT_EQ(cp->targets.size(), 3u);
    EXPECT_EQ(cp->targets[0].get(), cchild);
    EXPECT_EQ(cp->targets[1].get(), outside) << "references outside the copied tree stay";
    EXPECT_EQ(cp->targets[2].get(), copy);
    auto* cw = cchild->GetComponent<datatest::Watcher>();
    EXPECT_EQ(cw->partner.get(), cp);
    EXPECT_TRUE(cw->sawPartnerInAwake) << "references are remapped before Awake";
    EXPECT_EQ(probe->target.get(), child) << "the original is untouched";
}
