// CrashReport: the terminate handler and the signal handlers.
#include "app/CrashReport.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <typeinfo>
#include <unistd.h>

namespace crashreport {
namespace {
// The most stack frames printed.
constexpr int MAX_FRAMES = 64;

const char *programName = "The program";

struct Caught {
    int signal;
    const char *name;
    struct sigaction previous;
};
Caught caught[] = {{SIGABRT, "aborted (SIGABRT)", {}},
                   {SIGSEGV, "a segmentation fault (SIGSEGV)", {}},
                   {SIGBUS, "a bus error (SIGBUS)", {}},
                   {SIGFPE, "an arithmetic fault (SIGFPE)", {}},
                   {SIGILL, "an illegal instruction (SIGILL)", {}}};

void say(const char *text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void stack() {
    void *frames[MAX_FRAMES];
    const int n = backtrace(frames, MAX_FRAMES);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

void onSignal(int sig, siginfo_t *info, void *context) {
    for (Caught &c : caught) {
        if (c.signal != sig) {
            continue;
        }
        say(programName);
        say(" stopped: ");
        say(c.name);
        say("\n");
        stack();
        // The handler that was there before ours (Allegro's puts the
        // screen back), or the default action.
        sigaction(sig, &c.previous, nullptr);
        if (c.previous.sa_flags & SA_SIGINFO) {
            if (c.previous.sa_sigaction) {
                c.previous.sa_sigaction(sig, info, context);
            }
        } else if (c.previous.sa_handler != SIG_DFL && c.previous.sa_handler != SIG_IGN) {
            c.previous.sa_handler(sig);
        }
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
}

// The terminate handler: the exception's text when there is one.
void onTerminate() {
    say(programName);
    say(" stopped: ");
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &x) {
            say("an uncaught exception (");
            say(typeid(x).name());
            say("): ");
            say(x.what());
        } catch (...) {
            say("an uncaught exception of an unknown type");
        }
    } else {
        say("std::terminate was called without an exception");
    }
    say("\n");
    // The abort that follows names itself too, with the stack.
    std::abort();
}
} // namespace

void install(const char *program) {
    programName = program;
    std::set_terminate(onTerminate);
    for (Caught &c : caught) {
        struct sigaction a;
        std::memset(&a, 0, sizeof a);
        a.sa_sigaction = onSignal;
        a.sa_flags = SA_SIGINFO;
        sigemptyset(&a.sa_mask);
        sigaction(c.signal, &a, &c.previous);
    }
}
} // namespace crashreport
