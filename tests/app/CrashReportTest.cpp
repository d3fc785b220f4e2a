// A program that stops abnormally says what happened on standard error:
// an uncaught exception with its text, an abort, a fault, each followed by
// the end the signal gives anyway.
#include "app/CrashReport.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JJ_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JJ_UNDER_ASAN 1
#endif

// Thrown on a thread of its own, where nothing catches it (the test
// framework would catch it on the test's thread).
void throwUncaught() {
    crashreport::install("Probe");
    std::thread([] { throw std::runtime_error("the ball went through the floor"); }).join();
}

[[noreturn]] void abortNow() {
    crashreport::install("Probe");
    std::abort();
}

void raiseFault(int sig) {
    crashreport::install("Probe");
    std::raise(sig);
}

TEST(CrashReportDeathTest, AnUncaughtExceptionIsNamedWithItsText) {
    EXPECT_EXIT(throwUncaught(), ::testing::KilledBySignal(SIGABRT),
                "Probe stopped: an uncaught exception \\(.*runtime_error.*\\): the ball went "
                "through the floor(.|\n)*Probe stopped: aborted \\(SIGABRT\\)");
}

TEST(CrashReportDeathTest, AnAbortIsNamed) {
    EXPECT_EXIT(abortNow(), ::testing::KilledBySignal(SIGABRT),
                "Probe stopped: aborted \\(SIGABRT\\)");
}

#ifndef JJ_UNDER_ASAN
// (The address sanitizer keeps these signals for itself.)
TEST(CrashReportDeathTest, FaultsAreNamedAndStillEndTheProgram) {
    struct Case {
        int signal;
        const char *said;
    };
    for (const Case &c : {Case{SIGSEGV, "a segmentation fault \\(SIGSEGV\\)"},
                          Case{SIGBUS, "a bus error \\(SIGBUS\\)"},
                          Case{SIGFPE, "an arithmetic fault \\(SIGFPE\\)"},
                          Case{SIGILL, "an illegal instruction \\(SIGILL\\)"}}) {
        EXPECT_EXIT(raiseFault(c.signal), ::testing::KilledBySignal(c.signal),
                    std::string("Probe stopped: ") + c.said)
            << c.said;
    }
}
#endif
} // namespace
