/*
 * Renders scenes of named objects through MiniRenderPipelineAsset and compares the submitted
 * commands as text. Place() sets up a renderer with a material of its own, RenderFrame() steps one
 * frame while it listens to RenderContext::onSubmit, and Describe turns each command into a word
 * or two. In the results one line stands for one submission, which is one camera, so a test reads
 * culling, sorting and the choice of passes from a single string.
 */
#include "presentation/rendering/mini_render_pipeline.h"

#include "platform/core/format.h"
#include "platform/core/rotation.h"
#include "support/allocations.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ref;
using namespace rendering;
using testing::ElementsAre;
using testing::IsEmpty;

// The visitor for std::visit, with one overload for each kind of command. A draw is written as the
// object's name and the index of the pass, so "smoke/1" is the second pass of smoke's shader.
struct Describe {
  std::string operator()(const SetUpCamera& command) const {
    return "camera " + command.camera->gameObject()->name;
  }
  std::string operator()(const ClearTarget& command) const {
    return command.clearsDepth && command.clearsColor && command.color == core::Color(0)
               ? "clear"
               : "other clear";
  }
  std::string operator()(const DrawRenderer& command) const {
    return core::Format("{0}/{1}", command.renderer->gameObject()->name, command.pass);
  }
  std::string operator()(const DrawSky&) const { return "sky"; }
};

class MiniPipeline : public EngineFixture {
 protected:
  MiniPipeline() { Graphics::SelectPipeline(std::make_shared<MiniRenderPipelineAsset>()); }

  static Ref<Renderer> Place(const std::string& name, core::Vector3 position,
                             int queue = Material::kGeometryQueue,
                             Shader shader = {"Lit", {"ForwardBase"}}) {
    const auto renderer = Spawn<Renderer>(name);
    renderer->transform()->localPosition = position;
    // Every call makes a new Shader, so two renderers placed with the shader name "A" share no
    // shader object, only equal contents.
    renderer->setSharedMaterial(
        std::make_shared<Material>(Material{std::make_shared<Shader>(std::move(shader)), queue}));
    return renderer;
  }

  // The commands of one frame, a line for each submission.
  std::vector<std::string> RenderFrame() {
    std::vector<std::string> lines;
    // The subscription refers to the local lines and so must not outlive this call. The count of
    // allocations in the first test also needs it gone, as its strings would allocate.
    const auto listening =
        RenderContext::onSubmit.Subscribe([&](std::span<const Command> commands) {
          std::string& line = lines.emplace_back();
          for (const Command& command : commands) line += std::visit(Describe(), command) + "; ";
        });
    Step();
    return lines;
  }
};

// Back stands at z = 50 and looks towards smaller z, so it sees most of the scene in reverse:
// glass is 40 away and smoke 20, and the farther glass comes first. For Front they are 10 and 30
// away, and smoke leads. Before the sky the nearer object comes first within a queue.
TEST_F(MiniPipeline, DrawsEachCameraInOrderWithoutWhatItCannotSee) {
  const auto back = Spawn<Camera>("Back");
  back->depth = 2;
  back->transform()->localPosition = {0, 0, 50};
  back->transform()->localRotation = core::FromEulerAngles({0, 180, 0});
  Spawn<Camera>("Blind")->viewport.size = {0, 1};
  Spawn<Camera>("Front")->cullingMask = 1;

  // Queue 2501 is drawn after the sky, while the 2500 of cutout still comes before it, behind the
  // objects of queue 2000.
  Place("glass", {0, 0, 10}, 2501);
  Place("smoke", {0, 0, 30}, 2501, {"Unlit", {"Shadow", "SRPDefaultUnlit"}});
  Place("wall", {0, 0, 40});
  Place("crate", {0, 0, 5});
  Place("cutout", {0, 0, 2}, 2500);
  Place("behind", {0, 0, -20});
  // Layer 3 is bit 8 of a culling mask. Front's mask is 1 and leaves pet out; Back draws it.
  Place("pet", {0, 0, 25})->gameObject()->layer = 3;
  Place("aside", {200, 0, 20});
  Place("distant", {0, 0, 2000});
  Place("no pass", {0, 0, 20}, 2000, {"Deferred", {"GBuffer"}});
  Place("no queue", {0, 0, 20}, 5001);
  Place("no material", {0, 0, 20})->setSharedMaterial(nullptr);
  Place("disabled", {0, 0, 20})->setEnabled(false);
  engine::DestroyImmediate(Place("destroyed", {0, 0, 20})->gameObject());

  EXPECT_THAT(RenderFrame(),
              ElementsAre("camera Front; clear; crate/0; wall/0; cutout/0; sky; smoke/1; glass/0; ",
                          "camera Back; clear; wall/0; pet/0; crate/0; behind/0; cutout/0; sky; "
                          "glass/0; smoke/1; "));
  EXPECT_THAT(console.problems(), IsEmpty());
  // RenderFrame() has already drawn this scene once, so the buffers have their size, and a further
  // frame must not allocate.
  EXPECT_EQ(AllocationsDuring([&] { Step(); }), 0);
}

TEST_F(MiniPipeline, SortsByLayerFirstAndGroupsShadersAtALikeDistance) {
  Spawn<Camera>("Main");
  // It is the nearest object but is drawn last of the four, because its sorting layer outranks
  // distance.
  Place("top", {0, 0, 2})->sortingLayer = 1;
  Place("a1", {0, 0, 17}, 2000, {"A", {"ForwardBase"}});
  // It stands between a1 and a2, yet both of those come first, as shader counts for more than so
  // small a difference in distance. Its own passes are drawn with SRPDefaultUnlit before
  // ForwardBase, against their order in the shader.
  Place("b", {0, 0, 18}, 2000, {"B", {"ForwardBase", "SRPDefaultUnlit"}});
  Place("a2", {0, 0, 19}, 2000, {"A", {"ForwardBase"}});
  EXPECT_THAT(RenderFrame(), ElementsAre("camera Main; clear; a1/0; a2/0; b/1; b/0; top/0; sky; "));
}

TEST_F(MiniPipeline, KeepsWhatReachesIntoAnOrthographicView) {
  Spawn<Camera>("Flat")->orthographic = true;
  // The numbers fit a view that reaches 5 units up and objects of size 1: edge begins at 5.4 - 0.5
  // = 4.9 and is kept, above begins at 5.1 and is not. The large one reaches down to 8 - 3.5 =
  // 4.5, provided that its negative scale counts as a size.
  Place("edge", {0, 5.4f, 100});
  Place("above", {0, 5.6f, 100});
  Place("large", {0, 8, 100})->transform()->localScale = {1, -7, 1};
  EXPECT_THAT(RenderFrame(), ElementsAre("camera Flat; clear; edge/0; large/0; sky; "));
}

TEST_F(MiniPipeline, MayQuitWhileItRenders) {
  Spawn<Camera>("First");
  Spawn<Camera>("Second");
  // The quit comes during the first camera's submission. The frame still delivers both cameras,
  // and the next one delivers none.
  const auto quitting = RenderContext::onSubmit.Subscribe(
      [](std::span<const Command>) { Graphics::OnApplicationQuit(); });
  EXPECT_EQ(RenderFrame().size(), 2);
  EXPECT_THAT(RenderFrame(), IsEmpty());
}

}  // namespace
