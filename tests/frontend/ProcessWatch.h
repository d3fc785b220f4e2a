// Watching a program from the outside: whether it still runs code, what it
// holds in memory, and where every thread of it waits.
//
// A frozen program (threads waiting on each other's locks) uses no CPU time
// at all, while a live game always uses some (its loop, its music, the
// pointer it draws), so CPU time that stands still for several seconds
// while the pointer moves over it is a freeze. The back-traces then say
// where: gdb attaches in batch mode and prints every thread's stack.
#pragma once

#include <string>
#include <sys/types.h>

namespace procwatch {
// User plus system CPU time of the process, in clock ticks (-1 when it
// cannot be read: the process has gone).
long cpuTicks(pid_t pid);
// Resident memory of the process in KB (-1 when it cannot be read).
long residentKb(pid_t pid);
// Every thread's back-trace, from gdb attached in batch mode (a line
// saying why when gdb is missing or cannot attach).
std::string backTraces(pid_t pid);

// Notes the CPU time of a process at each look, and tells when it has not
// moved for `stillSeconds`.
class FreezeWatch {
public:
    FreezeWatch(pid_t pid, double stillSeconds);
    // Look now: false when the CPU time has stood still for the whole
    // limit, or the process has gone.
    bool alive();
    // The seconds since the CPU time last moved.
    double stillFor() const;

private:
    pid_t pid_;
    double limit_;
    long lastTicks_ = -1;
    double movedAt_ = 0;
};
} // namespace procwatch
