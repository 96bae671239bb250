/*
 * Records this process's id on waking and keeps the object across scenes.
 */
#include "foundation/singletons/process_engine.h"

#include <unistd.h>

void ProcessEngine::OnAwake() {
  _curProcessId = getpid();
  gameObject()->KeepAcrossScenes();
}
