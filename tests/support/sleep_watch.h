#pragma once

#include <sys/types.h>

// Returns once the thread, of this process or another (a process id names its main thread), is in
// a sleep: the pause of a retry. Throws after a minute.
void AwaitSleep(pid_t thread);
