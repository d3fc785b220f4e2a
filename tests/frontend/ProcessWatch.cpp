// ProcessWatch: /proc readings and gdb back-traces of a program under test.
#include "tests/frontend/ProcessWatch.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace procwatch {
namespace {
// Uses the steady clock, which only moves forward, so the difference `stillFor` takes between two
// readings cannot jump when the wall clock is set; the absolute value means nothing on its own.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return -1;
    }
    // The command name is in parentheses and may hold spaces: the fields
    // are counted from the last ')'. utime and stime are fields 14 and 15.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Skipping the ')' and the space after it makes the first token field 3 (the state), which is
    // why the loop counts from 3.
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    long utime = -1, stime = -1;
    // The loop stops after field 15; a line with fewer fields leaves `utime` or `stime` at -1.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) {
            utime = std::stol(f);
        } else if (i == 15) {
            stime = std::stol(f);
        }
    }
    // Missing either time gives -1 rather than a partial sum.
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    // Keys are read as whitespace-separated words; a status with no "VmRSS:" line runs to the end
    // of the stream and gives -1.
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        // The rest of a line that does not match is skipped, so the next word read is the next
        // line's key and not one of its values.
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

std::string backTraces(pid_t pid) {
    // With `2>&1`, gdb's own complaints (no permission, no such process) come back in the text
    // instead of being lost.
    const std::string cmd = "gdb -p " + std::to_string(pid) +
                            " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) {
        return "(gdb could not be started)";
    }
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) {
        out.append(buffer.data(), n);
    }
    // `pclose` waits for gdb to exit; its status is reported only when gdb printed nothing.
    const int status = pclose(p);
    if (out.empty()) {
        return "(gdb printed nothing, status " + std::to_string(status) + ")";
    }
    return out;
}

FreezeWatch::FreezeWatch(pid_t pid, double stillSeconds)
    : pid_(pid), limit_(stillSeconds), lastTicks_(cpuTicks(pid)), movedAt_(secondsNow()) {}

bool FreezeWatch::alive() {
    const long ticks = cpuTicks(pid_);
    if (ticks < 0) {
        return false;
    }
    // A change is seen only at a look, so stillness is measured to the resolution of the calls.
    // With a limit of 5, ticks unchanged for 6 s since `movedAt_` give `stillFor()` 6, which is
    // not below 5, so the result is false.
    if (ticks != lastTicks_) {
        lastTicks_ = ticks;
        movedAt_ = secondsNow();
    }
    return stillFor() < limit_;
}

double FreezeWatch::stillFor() const {
    return secondsNow() - movedAt_;
}
} // namespace procwatch
