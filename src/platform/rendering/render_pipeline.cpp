#include "platform/rendering/render_pipeline.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/host.h"
#include "platform/rendering/render_context.h"

namespace rendering {
namespace {

class RenderStep {
 public:
  explicit RenderStep(std::unique_ptr<RenderPipeline> pipeline) : _pipeline(std::move(pipeline)) {}

  void Run() {
    _cameras.clear();
    // An insertion sort keeps equal depths in order without the memory that stable_sort takes.
    for (const engine::Ref<Camera>& camera : Camera::all()) {
      const auto depthOf = [](const engine::Ref<Camera>& other) { return other->depth; };
      _cameras.insert(std::ranges::upper_bound(_cameras, camera->depth, {}, depthOf), camera);
    }
    _pipeline->Render(_context, _cameras);
  }

 private:
  std::unique_ptr<RenderPipeline> _pipeline;
  RenderContext _context;
  std::vector<engine::Ref<Camera>> _cameras;
};

// The listener owns the step, so a pipeline that is replaced while it renders finishes its frame.
core::Subscription renderStep;

}  // namespace

void Graphics::SelectPipeline(const std::shared_ptr<RenderPipelineAsset>& asset) {
  renderStep.Reset();
  std::unique_ptr<RenderPipeline> pipeline = asset ? asset->CreatePipeline() : nullptr;
  if (!pipeline) return;
  renderStep = engine::Host::onRender.Subscribe(
      {std::make_shared<RenderStep>(std::move(pipeline)), &RenderStep::Run});
}

void Graphics::OnApplicationQuit() { renderStep.Reset(); }

}  // namespace rendering
