// The command line: every option, its argument in both spellings, and each
// way a command line can be wrong, as one table of cases; the usage text
// and the version line.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// One row of the table: the arguments, the expected action and, for a successful parse, the
// fullscreen mode, skin and replay; for BAD_USAGE only error is compared, as a substring.
struct Case {
    std::vector<const char *> args; // without the program name
    CommandLine::Action action;
    int fullscreen;
    const char *skin;
    const char *replay;
    const char *error; // a part of the error text, for BAD_USAGE
};

// Short name for the mode left unchanged when neither --windowed nor --fullscreen is given.
const int KEEP = CommandLine::KEEP_MODE;

// The rows fix these rules: the last of repeated options wins; --help beats --version in either
// order; any error beats both; an argument follows after a space or after the first '=' only; a
// missing, empty or option-like FILE is an error; and the first error is the one reported.
const Case cases[] = {
    {{}, CommandLine::RUN, KEEP, "", "", ""},
    {{"--windowed"}, CommandLine::RUN, 0, "", "", ""},
    {{"--fullscreen"}, CommandLine::RUN, 1, "", "", ""},
    {{"--windowed", "--fullscreen"}, CommandLine::RUN, 1, "", "", ""}, // the last one counts
    {{"--skin", "skins/Meadow.ini"}, CommandLine::RUN, KEEP, "skins/Meadow.ini", "", ""},
    {{"--skin=/opt/My Skin.ini"}, CommandLine::RUN, KEEP, "/opt/My Skin.ini", "", ""},
    {{"--skin", "a.ini", "--skin", "b.ini"}, CommandLine::RUN, KEEP, "b.ini", "", ""},
    {{"--replay", "final.jjr"}, CommandLine::RUN, KEEP, "", "final.jjr", ""},
    {{"--replay=x=y.jjr"}, CommandLine::RUN, KEEP, "", "x=y.jjr", ""},
    {{"--windowed", "--skin", "s.ini", "--replay", "r"}, CommandLine::RUN, 0, "s.ini", "r", ""},
    {{"--help"}, CommandLine::SHOW_HELP, KEEP, "", "", ""},
    {{"--version"}, CommandLine::SHOW_VERSION, KEEP, "", "", ""},
    {{"--version", "--help"}, CommandLine::SHOW_HELP, KEEP, "", "", ""},
    {{"--help", "--version"}, CommandLine::SHOW_HELP, KEEP, "", "", ""},
    // Wrong command lines.
    {{"--bogus"}, CommandLine::BAD_USAGE, KEEP, "", "", "unknown option '--bogus'"},
    {{"-w"}, CommandLine::BAD_USAGE, KEEP, "", "", "unknown option '-w'"},
    {{"--Windowed"}, CommandLine::BAD_USAGE, KEEP, "", "", "unknown option"},
    {{"--window"}, CommandLine::BAD_USAGE, KEEP, "", "", "unknown option"},
    {{"player"}, CommandLine::BAD_USAGE, KEEP, "", "", "unexpected word 'player'"},
    {{""}, CommandLine::BAD_USAGE, KEEP, "", "", "unexpected word ''"},
    {{"--skin"}, CommandLine::BAD_USAGE, KEEP, "", "", "'--skin' needs a FILE"},
    {{"--skin="}, CommandLine::BAD_USAGE, KEEP, "", "", "'--skin' needs a FILE"},
    {{"--skin", ""}, CommandLine::BAD_USAGE, KEEP, "", "", "'--skin' needs a FILE"},
    {{"--skin", "--windowed"}, CommandLine::BAD_USAGE, KEEP, "", "", "'--skin' needs a FILE"},
    {{"--replay"}, CommandLine::BAD_USAGE, KEEP, "", "", "'--replay' needs a FILE"},
    {{"--windowed=yes"}, CommandLine::BAD_USAGE, KEEP, "", "", "'--windowed' takes no argument"},
    {{"--help", "--bogus"}, CommandLine::BAD_USAGE, KEEP, "", "", "unknown option '--bogus'"},
    {{"--version", "stray"}, CommandLine::BAD_USAGE, KEEP, "", "", "unexpected word 'stray'"},
    {{"--bogus", "--other"}, CommandLine::BAD_USAGE, KEEP, "", "", "'--bogus'"}, // the first error
};

class CommandLineCase : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCase, ParsesAsExpected) {
    const Case &c = GetParam();
    // The parser takes argc and argv like main, so the program name goes first and the row's
    // arguments follow it.
    std::vector<const char *> argv = {"jelly-jumper"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string words;
    for (const char *a : c.args) {
        // The brackets make an empty argument show in the trace as [].
        words += std::string(" [") + a + "]";
    }
    SCOPED_TRACE("arguments:" + words);
    EXPECT_EQ(line.action, c.action);
    if (c.action == CommandLine::BAD_USAGE) {
        // find lets a row give only a distinctive part of the message.
        EXPECT_NE(line.error.find(c.error), std::string::npos) << "error: " << line.error;
        return;
    }
    // On success every field is checked, including that no error text was set.
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.fullscreen, c.fullscreen);
    EXPECT_EQ(line.skin, c.skin);
    EXPECT_EQ(line.replay, c.replay);
}

// Creates one test instance for each row of cases.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineCase, testing::ValuesIn(cases));

TEST(CommandLineText, UsageNamesEveryOptionWithItsArgument) {
    std::string usage = usageText();
    // rfind starting at position 0 can match only at 0, which makes this a starts-with check.
    EXPECT_EQ(usage.rfind("Usage: jelly-jumper [OPTION]...\n", 0), 0u) << usage;
    for (const char *option : {"--windowed", "--fullscreen", "--skin FILE", "--replay FILE",
                               "--help", "--version"}) {
        // Each option, with its argument name, must start an indented line and be followed by a
        // space, so an option's name appearing inside another option's text does not count.
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLineText, VersionIsTheGameNameAndTheProjectVersion) {
    // The expected line is built from the same JJ_VERSION macro, so the test holds for any
    // version.
    EXPECT_EQ(versionText(), std::string("Jelly-Jumper ") + JJ_VERSION + "\n");
}
} // namespace
