// CommandLine: the option table and its parser (see CommandLine.h).
#include "app/CommandLine.h"


#ifndef JJ_VERSION
#error "JJ_VERSION (the project's version) must be defined by the build"
#endif

namespace {
// `take` is a plain function pointer; the table's captureless lambdas convert to it.
struct Option {
    const char *name;
    const char *argument; // the argument's name in the usage, or null for none
    const char *help;
    void (*take)(CommandLine &line, const std::string &argument);
};

// The order here is both the search order and the order of the usage lines.
const Option options[] = {
    {"--windowed", nullptr, "play in a window (this run only)",
     [](CommandLine &line, const std::string &) { line.fullscreen = 0; }},
    {"--fullscreen", nullptr, "play on the full screen (this run only)",
     [](CommandLine &line, const std::string &) { line.fullscreen = 1; }},
    {"--skin", "FILE", "use the skin description FILE (this run only)",
     [](CommandLine &line, const std::string &file) { line.skin = file; }},
    {"--replay", "FILE", "play back the recorded match FILE",
     [](CommandLine &line, const std::string &file) { line.replay = file; }},
    {"--help", nullptr, "show this help and leave",
     [](CommandLine &line, const std::string &) {
         // --help replaces RUN or SHOW_VERSION but never BAD_USAGE, so "--version --help" gives
         // the help.
         if (line.action == CommandLine::RUN || line.action == CommandLine::SHOW_VERSION) {
             line.action = CommandLine::SHOW_HELP;
         }
     }},
    {"--version", nullptr, "show the version and leave",
     [](CommandLine &line, const std::string &) {
         // Only from RUN: "--help --version" stays SHOW_HELP.
         if (line.action == CommandLine::RUN) {
             line.action = CommandLine::SHOW_VERSION;
         }
     }},
};

// Names must match in full: "--win" finds nothing and is reported as unknown.
const Option *findOption(const std::string &name) {
    for (const Option &option : options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

void fail(CommandLine &line, const std::string &error) {
    // The first error is kept; later calls change nothing.
    if (line.action != CommandLine::BAD_USAGE) {
        line.action = CommandLine::BAD_USAGE;
        line.error = error;
    }
}
} // namespace

CommandLine parseCommandLine(int argc, const char *const *argv) {
    CommandLine line;
    // Parsing stops at the first BAD_USAGE.
    for (int i = 1; i < argc && line.action != CommandLine::BAD_USAGE; ++i) {
        // A null argument reads as an empty word, reported as an unexpected word.
        std::string word = argv[i] ? argv[i] : "";
        std::string name = word, attached;
        std::size_t equals = word.find('=');
        // Only words starting with "--" are split at '=': "-x=1" is looked up whole.
        bool hasAttached = word.compare(0, 2, "--") == 0 && equals != std::string::npos;
        if (hasAttached) {
            name = word.substr(0, equals);
            attached = word.substr(equals + 1);
        }
        const Option *option = findOption(name);
        if (!option) {
            fail(line, word.empty() || word[0] != '-' ? "unexpected word '" + word + "'"
                                                      : "unknown option '" + word + "'");
            break;
        }
        std::string argument;
        if (option->argument) {
            if (hasAttached) {
                argument = attached;
            } else if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-') {
                argument = argv[++i];
            }
            if (argument.empty()) {
                fail(line, std::string("option '") + option->name + "' needs a " +
                               option->argument);
                break;
            }
        } else if (hasAttached) {
            fail(line, std::string("option '") + option->name + "' takes no argument");
            break;
        }
        option->take(line, argument);
    }
    return line;
}

std::string usageText() {
    std::string text = "Usage: jelly-jumper [OPTION]...\n"
                       "Two jelly blobs play volleyball over a net.\n\n";
    for (const Option &option : options) {
        std::string left = std::string("  ") + option.name;
        if (option.argument) {
            left += std::string(" ") + option.argument;
        }
        const std::size_t column = 22;
        // Pads to 22 columns, e.g. "  --replay FILE" (15 characters) gets 7 spaces; a longer left
        // part gets one space.
        left.resize(left.size() < column ? column : left.size() + 1, ' ');
        text += left + option.help + "\n";
    }
    return text;
}

std::string versionText() {
    return std::string("Jelly-Jumper ") + JJ_VERSION + "\n";
}
