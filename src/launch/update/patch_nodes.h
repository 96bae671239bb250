#pragma once

#include "launch/update/patch_node.h"

// The steps after Initializer, in their order. One that fails reports it and stays current.

class UpdateVersion : public PatchNode {
  tasks::Routine Work() override;
};

class UpdateManifest : public PatchNode {
  tasks::Routine Work() override;
};

class CreateDownloader : public PatchNode {
  tasks::Routine Work() override;
};

class DownloadFile : public PatchNode {
  tasks::Routine Work() override;
};

class DownloadComplete : public PatchNode {
  tasks::Routine Work() override;
};

class ClearCache : public PatchNode {
  tasks::Routine Work() override;
};

class UpdateComplete : public PatchNode {
  tasks::Routine Work() override;
};
