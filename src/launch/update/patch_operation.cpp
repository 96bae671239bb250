/*
 * Drives the patch nodes as a state machine and turns messages from the bus into a jump to another
 * node or the end of the operation. The constructor subscribes, adds the nodes and fills the
 * blackboard; OnStart runs the first node, and OnUpdate ticks the machine until UpdateComplete is
 * current. Which failures end the operation is settled by what Subscribe registers, not by the
 * handler. Success, failure and abort all pass through End.
 */
#include "launch/update/patch_operation.h"

#include "launch/packages/initializer.h"
#include "launch/update/patch_nodes.h"
#include "launch/update/update_events.h"

namespace {

using Report = UpdateEvents;
using User = UserEventDefine;

// The machine tells its current node by type name, so this is an exact match: a class derived from
// Node does not count.
template <class Node>
bool IsAt(const UpdaterStateMachine& machine) {
  return machine.CurrentNode() == core::FullTypeName(typeid(Node));
}

}  // namespace

// The fold adds the nodes in the order of the template arguments. _nodes shares their ownership,
// so that End can stop them.
template <class... Nodes>
void PatchOperation::AddNodes() {
  (_machine.AddNode(_nodes.emplace_back(std::make_shared<Nodes>())), ...);
}

PatchOperation::PatchOperation(std::string packageName, std::string buildPipeline,
                               packages::PlayMode playMode, bool autoDownload,
                               EDownloadMode downloadMode, std::vector<std::string> downloadTags,
                               bool useActiveManifest)
    : _autoDownload(autoDownload), _useActiveManifest(useActiveManifest) {
  Subscribe();
  // With the active manifest these three are not in the machine, so no request may lead to them:
  // Subscribe leaves out two of the requests, and the handler ignores UserTryInitialize.
  if (!useActiveManifest) AddNodes<Initializer, UpdateVersion, UpdateManifest>();
  AddNodes<CreateDownloader, DownloadFile, DownloadComplete, ClearCache, UpdateComplete>();

  _machine.SetBlackboardValue("PackageName", std::move(packageName));
  _machine.SetBlackboardValue("PlayMode", playMode);
  _machine.SetBlackboardValue("BuildPipeline", std::move(buildPipeline));
  _machine.SetBlackboardValue("AutoDownload", autoDownload);
  _machine.SetBlackboardValue("DownloadMode", downloadMode);
  _machine.SetBlackboardValue("DownloadTags", std::move(downloadTags));
  _machine.SetBlackboardValue("UseActiveManifest", useActiveManifest);
}

void PatchOperation::Subscribe() {
  const ZentuEvents::Listener listener = {this, &PatchOperation::OnHandleEventMessage};
  _eventGroup
      .Add<User::UserTryInitialize, User::UserBeginDownloadWebFiles, User::UserTryDownloadWebFiles>(
          listener);
  if (!_useActiveManifest)
    _eventGroup.Add<User::UserTryUpdatePackageVersion, User::UserTryUpdatePatchManifest>(listener);
  // Without this listener a failed download leaves the operation running, open to a later
  // UserTryDownloadWebFiles.
  if (_autoDownload) _eventGroup.Add<Report::DownloadFailed>(listener);
  if (_autoDownload && !_useActiveManifest) {
    _eventGroup.Add<Report::InitFailed, Report::VersionUpdateFailed, Report::ManifestUpdateFailed>(
        listener);
  }
}

void PatchOperation::OnStart() {
  _steps = ESteps::Update;
  _machine.Run(_useActiveManifest ? typeid(CreateDownloader) : typeid(Initializer));
}

void PatchOperation::OnUpdate() {
  if (_steps != ESteps::Update) return;
  _machine.Update();
  // A failed step stays current, so only a run that got through to the last node passes here.
  if (!IsAt<UpdateComplete>(_machine)) return;
  End();
  Succeed();
}

void PatchOperation::OnAbort() { End(); }

void PatchOperation::OnHandleEventMessage(const IUpdateEvent& message) {
  if (MessageAs<Report::InitFailed>(message)) {
    SetFailed("Initialize package failed.");
  } else if (MessageAs<Report::VersionUpdateFailed>(message)) {
    SetFailed("Update package version failed.");
  } else if (MessageAs<Report::ManifestUpdateFailed>(message)) {
    SetFailed("Update package manifest failed.");
  } else if (const auto* failure = MessageAs<Report::DownloadFailed>(message)) {
    SetFailed("Download file failed. file:" + failure->FileName + ", error:" + failure->Error);
  } else if (MessageAs<User::UserTryInitialize>(message)) {
    if (!_useActiveManifest) _machine.ChangeState<Initializer>();
  } else if (MessageAs<User::UserBeginDownloadWebFiles>(message)) {
    // Entering the node again would stop the download that it has begun.
    if (!IsAt<DownloadFile>(_machine)) _machine.ChangeState<DownloadFile>();
  } else if (MessageAs<User::UserTryUpdatePackageVersion>(message)) {
    _machine.ChangeState<UpdateVersion>();
  } else if (MessageAs<User::UserTryUpdatePatchManifest>(message)) {
    _machine.ChangeState<UpdateManifest>();
  } else if (MessageAs<User::UserTryDownloadWebFiles>(message)) {
    _machine.ChangeState<CreateDownloader>();
  } else {
    // Reached by a class that Subscribe registers and no branch above knows, so a new subscription
    // needs its branch here.
    throw core::NotImplementedError(core::FullTypeName(typeid(message)));
  }
}

void PatchOperation::SetFailed(std::string error) {
  End();
  Fail(std::move(error));
}

void PatchOperation::End() {
  // The listeners go first, so that nothing sent while the nodes stop can change the state again.
  _eventGroup.RemoveAll();
  for (const auto& node : _nodes) node->Stop();
  _steps = ESteps::Done;
}
