/*
 * Checks the scene helpers of GameUtil: finding and ordering children, positions and angles,
 * materials, pointer hits, layout, text and depth of field. Most tests build a small tree under
 * the fixture's root, call a helper and read the outcome back from the engine's objects. Many
 * helpers take a GameObject, a Transform or a component, and the tests pin down where these
 * differ, above all once the object is destroyed.
 */
#include <glm/geometric.hpp>

#include "foundation/game_util/game_util.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/text_mesh.h"
#include "platform/rendering/volume.h"
#include "platform/timeline/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using core::Vector3;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using testing::ElementsAre;

// Allows a distance of up to 0.01 for the rounding in rotations and projections. A failure prints
// only the actual value, so callers in a loop add the input that led to it.
testing::AssertionResult IsNear(Vector3 actual, Vector3 expected) {
  if (glm::distance(actual, expected) < 0.01f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
}

class GameUtilScene : public EngineFixture {
 protected:
  static Ref<Transform> Add(const std::string& name, const Ref<Transform>& parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
  }

  static Ref<GameObject> CreateCanvas() {
    const auto canvas = ui::CreateElement("Canvas", nullptr);
    canvas->AddComponent<ui::Canvas>();
    return canvas;
  }

  const Ref<Transform> root = Add("Root");
};

TEST_F(GameUtilScene, FindsAndRearrangesChildren) {
  const auto arm = Add("Arm", root);
  const auto deep = Add("Ring", Add("Hand", arm));
  const auto shallow = Add("Ring", Add("Belt", root));
  // The search goes depth first: it finds the Ring three levels down under Arm before the one two
  // levels down under Belt. GetObject follows a path instead, so plain "Ring" finds nothing
  // directly under the root.
  EXPECT_EQ(GameUtil::FindChildTransform(root, "Ring"), deep);
  EXPECT_EQ(GameUtil::GetObject(root->gameObject(), "Belt/Ring"), shallow->gameObject());
  EXPECT_FALSE(GameUtil::GetObject(root, "Ring"));

  // An index of -2 puts Arm behind Belt, so the search now meets Belt's Ring first; -1 puts Arm in
  // front again.
  GameUtil::SetIndex(arm->gameObject(), -2);
  EXPECT_EQ(GameUtil::FindChildTransform(root, "Ring"), shallow);
  GameUtil::SetIndex(arm->gameObject(), -1);
  EXPECT_EQ(GameUtil::GetChildObject(root, 0), arm->gameObject());
  GameUtil::SetLayer(arm->gameObject(), 4, false);
  // Ring is two levels below Arm, so the layer was passed on to all levels between them, while
  // Belt's branch keeps its own.
  EXPECT_EQ(deep->gameObject()->layer, 4);
  EXPECT_EQ(shallow->gameObject()->layer, 0);
}

TEST_F(GameUtilScene, AMissingObjectIsIgnoredOrAnErrorButNeverACrash) {
  const auto object = root->gameObject();
  const auto image = object->AddComponent<ui::Image>();
  // Destroys the object at once, together with its transform and image, so that all three
  // references below point to something gone.
  engine::DestroyImmediate(object);

  GameUtil::SetParentAndResetPosition(root, nullptr);
  GameUtil::SetActive(image, true);
  GameUtil::SetLayer(object, 1);
  GameUtil::LookAt(root, 1, 2, 3);
  GameUtil::MoveTowards(root, 1, 2, 3, 1);
  GameUtil::SetPosition(object, 1);
  GameUtil::SetLocalPosition(image, 1);
  GameUtil::SetLocalRotation(image, 1, 2, 3);
  GameUtil::SetRotation(image, {1, 0, 0, 0});
  GameUtil::SetPivot(root, 0, 0);
  GameUtil::ForceRebuildLayoutImmediate(root);
  EXPECT_FALSE(GameUtil::GetChildObject(root, 0));
  EXPECT_FALSE(GameUtil::GetComponent(root, "", "Image"));
  EXPECT_FALSE(GameUtil::GetObject(object, ""));
  EXPECT_FALSE(GameUtil::SetText(image, "text"));
  // Each of the three getters gives zero, so their sum does too. They are asked through a
  // GameObject or a component; the same question through a Transform throws below.
  EXPECT_EQ(GameUtil::GetPosition(object) + GameUtil::GetLocalPosition(image) +
                GameUtil::GetLocalRotation(object),
            Vector3(0));
  EXPECT_EQ(GameUtil::GetAnimatorClipLength(nullptr), 0);

  // The empty path above gave an empty result for this same object, but looking for a named child
  // of it is an error.
  EXPECT_THROW((void)GameUtil::GetObject(object, "Child"), core::NullReferenceError);
  EXPECT_THROW((void)GameUtil::GetObject(root, "Child"), core::NullReferenceError);
  EXPECT_THROW((void)GameUtil::GetPosition(root), core::NullReferenceError);
  EXPECT_THROW(GameUtil::SetLocalPosition(root, 1), core::NullReferenceError);
  EXPECT_THROW(GameUtil::SetColor(image, 1, 2, 3), core::NullReferenceError);
  // Leaf is alive but has no children, so it is the index that is refused here.
  EXPECT_THROW((void)GameUtil::GetChild(Add("Leaf"), 0), core::ArgumentOutOfRangeError);
}

TEST_F(GameUtilScene, PositionsZeroWhatIsNotGivenExceptATransformsY) {
  root->localPosition = {10, 10, 10};
  const auto child = Add("Child", root);
  child->localPosition = {1, 2, 3};
  GameUtil::SetLocalPosition(child, 5);
  // Only x was given: z drops from 3 to 0, while y keeps its 2 because the target is a Transform.
  EXPECT_EQ(child->localPosition, Vector3(5, 2, 0));
  GameUtil::SetPosition(child, 7);
  // The y that is kept is the one in the world, 10 from the root plus 2 of its own.
  EXPECT_EQ(GameUtil::GetPosition(child), Vector3(7, 12, 0));
  // Through the GameObject, y is set to zero as well.
  GameUtil::SetPosition(child->gameObject(), 0);
  EXPECT_EQ(GameUtil::GetPosition(child), Vector3(0));

  // Each move starts where the last one ended, the first at zero, which is 5 away from (3, 4, 0).
  // A delta of -5 moves away to (-3, -4, 0); 7.5 of the 10 back gives (1.5, 2, 0); 9 would
  // overshoot and stops at the target; and there a negative delta has no direction to follow.
  for (const auto& [delta, expected] : {std::pair(-5.0f, Vector3(-3, -4, 0)),
                                        {7.5f, {1.5f, 2, 0}},
                                        {9.0f, {3, 4, 0}},
                                        {-1.0f, {3, 4, 0}}}) {
    GameUtil::MoveTowards(child, 3, 4, 0, delta);
    EXPECT_TRUE(IsNear(child->position(), expected)) << delta;
  }
}

TEST_F(GameUtilScene, EulerAnglesRollThenPitchThenYaw) {
  GameUtil::SetLocalRotation(root, 90, 90, 0);
  EXPECT_TRUE(IsNear(root->TransformPoint({0, 0, 1}), {0, -1, 0}));
  // Pitch takes up to (0, 0, 1), and yaw then takes that to (1, 0, 0). Yaw before pitch would end
  // at (0, 0, 1).
  EXPECT_TRUE(IsNear(root->TransformPoint({0, 1, 0}), {1, 0, 0}));

  // Angles come back between 0 and 360, so -10 reads as 350. A pitch of 100 reads as 80 with yaw
  // and roll turned by 180. Straight up or down, yaw and roll turn about the same axis and merge
  // into yaw, with roll 0: 50 - 20 = 30 at a pitch of 90, and 50 + 20 = 70 at -90.
  const std::pair<Vector3, Vector3> readBack[] = {
      {{10, 20, 30}, {10, 20, 30}},    {{-10, -90, 400}, {350, 270, 40}},
      {{100, 10, 10}, {80, 190, 190}}, {{90, 50, 20}, {90, 30, 0}},
      {{-90, 50, 20}, {270, 70, 0}},   {{0, 30, 0}, {0, 30, 0}},
      {{30, 70, 0}, {30, 70, 0}},      {{0, 130, 50}, {0, 130, 50}},
      {{20, 0, 110}, {20, 0, 110}}};
  for (const auto& [set, expected] : readBack) {
    GameUtil::SetLocalRotation(root, set.x, set.y, set.z);
    EXPECT_TRUE(IsNear(GameUtil::GetLocalRotation(root), expected)) << set.x << ", " << set.y;
  }

  GameUtil::LookAt(root, 1, -1, 0);
  // The root stands at this very point, so there is no direction to look in, and the rotation of
  // the line above must remain.
  GameUtil::LookAt(root, 0, 0, 0);
  EXPECT_TRUE(IsNear(GameUtil::GetLocalRotation(root), {45, 90, 0}));
  GameUtil::EulerRotate(root, 0, 0, 90);
  GameUtil::SetRotateAngle(root, 90);
  EXPECT_TRUE(IsNear(root->TransformPoint({0, 0, 1}), {0, 1, 0}));
}

TEST_F(GameUtilScene, AMaterialFloatChangesTheFirstMatchOfEachLevelAndNoSharedMaterial) {
  const auto shared = std::make_shared<rendering::Material>();
  shared->floats["Glow"] = 0;
  const auto group = Add("Group", root);
  const auto first = Add("First", root);
  const Ref<Transform> drawn[] = {root, Add("Nested", group), first, Add("Below", first),
                                  Add("Second", root)};
  for (const auto& transform : drawn)
    transform->gameObject()->AddComponent<rendering::Renderer>()->setSharedMaterial(shared);

  GameUtil::SetChildMaterialFloat(root, "Glow", 1);
  std::vector<float> glow;
  for (const auto& transform : drawn) {
    glow.push_back(
        transform->gameObject()->GetComponent<rendering::Renderer>()->sharedMaterial()->floats.at(
            "Glow"));
  }
  // The root's own renderer is not touched. Group has none, so the search goes into it and changes
  // Nested. First is the match among the root's children, after which neither Below nor Second is
  // changed. All five began with one shared material, so the zeros also show that the two matches
  // were given their own.
  EXPECT_THAT(glow, ElementsAre(0, 1, 1, 0, 0));
}

TEST_F(GameUtilScene, ProjectsAWorldPointIntoAnElementAndHitsWhatIsCovered) {
  Spawn<ui::EventSystem>();
  const auto canvas = CreateCanvas();
  const auto corner =
      ui::CreateElement("Corner", canvas, ui::Placement::At({0, 0}, {40, 20}, {100, 100}));
  corner->AddComponent<ui::Image>();
  ui::CreateElement("Cover", canvas)->AddComponent<ui::Image>();
  ui::PointerEventData pointer;
  pointer.position = {50, 50};
  // Corner reaches from 40 to 140 across and from 20 to 120 upwards, so this point hits it even
  // with Cover, the later sibling, on top. The point at 500 misses it, but is still a hit when no
  // target is given.
  EXPECT_TRUE(GameUtil::RaycastTarget(corner, pointer));
  pointer.position = {500, 50};
  EXPECT_FALSE(GameUtil::RaycastTarget(corner, pointer));
  EXPECT_TRUE(GameUtil::RaycastTarget(nullptr, pointer));

  const auto camera = Spawn<rendering::Camera>();
  camera->fieldOfView = 90;
  const auto point = GameUtil::GetUIPointOfCamAndParent(camera, {5, -5, 10},
                                                        corner->GetComponent<ui::RectTransform>());
  // At 90 degrees and a depth of 10, half the view's height is 10 units or 360 pixels, so 5 units
  // are 180 pixels. From the centre at (640, 360) the point lies at (820, 180), and less Corner's
  // origin at (40, 20) that is (780, 160).
  EXPECT_TRUE(IsNear({point, 0}, {640 + 180 - 40, 360 - 180 - 20, 0}));
}

TEST_F(GameUtilScene, RebuildsALayoutAtOnce) {
  const auto column =
      ui::CreateElement("Column", CreateCanvas(), ui::Placement::At({0, 0}, {0, 0}, {200, 0}));
  GameUtil::SetLayoutGroupAlignment(column->AddComponent<ui::LayoutGroup>(), 2);
  column->AddComponent<ui::ContentSizeFitter>();
  const auto row = ui::CreateElement("Row", column, ui::Placement::At({0, 0}, {0, 0}, {50, 30}));
  ui::CreateElement("Row", column, ui::Placement::At({0, 0}, {0, 0}, {50, 20}));
  GameUtil::ForceRebuildLayoutImmediate(column->transform());
  // The fitter makes the column 30 + 20 = 50 high, and the alignment puts the first row in its
  // upper right corner, so the row's own corner is at (200, 50).
  EXPECT_EQ(row->GetComponent<ui::RectTransform>()->rect().max, core::Vector2(200, 50));
}

TEST_F(GameUtilScene, SetsEitherKindOfText) {
  const auto label = Spawn<ui::Text>();
  const auto mesh = Spawn<rendering::TextMesh>();
  EXPECT_TRUE(GameUtil::SetText(label, "flat") && GameUtil::SetText(mesh, "solid"));
  EXPECT_EQ(label->text + mesh->text, "flatsolid");
  // The root carries neither kind of text, which gives false and not an error.
  EXPECT_FALSE(GameUtil::SetText(root, "neither"));
}

TEST_F(GameUtilScene, SaysWhyItCannotSwitchTheDepthOfField) {
  GameUtil::SetVolumeDepth(nullptr, false);
  GameUtil::SetVolumeDepth(root->gameObject(), false);
  const auto volume = root->gameObject()->AddComponent<rendering::Volume>();
  GameUtil::SetVolumeDepth(root->gameObject(), false);
  // Only now is there something to switch. The three calls before this each logged their own
  // reason, in this order, and the next one logs nothing.
  volume->profile.depthOfField.emplace();
  GameUtil::SetVolumeDepth(root->gameObject(), false);
  EXPECT_FALSE(volume->profile.depthOfField->active);
  EXPECT_THAT(console.all(), ElementsAre("参数obj为空", "对象 Root Volume组件为空",
                                         "Volume组件中没有找到DepthOfField属性"));
}

}  // namespace
