// Where tests find the sources, the run directory and the screenshot folder,
// and a scratch directory of their own.
#pragma once

#include <string>
#include <vector>

namespace testpaths {
std::string source(const std::string &relative = "");
std::string run(const std::string &relative = "");
std::string shots(const std::string &relative = "");
std::string binary(const std::string &relative = "");
// A fresh empty directory under the system temp folder, removed at exit.
std::string scratchDir(const std::string &tag);
// A scratch copy of the game's run directory (content, skins, music) without
// its Jelly.cfg and Jelly.plr, for running the game from a clean state.
std::string freshRunDir(const std::string &tag);
// Whole file as bytes ("" when missing), and writing bytes to a file.
std::string readFile(const std::string &path);
bool writeFile(const std::string &path, const std::string &bytes);
// The names in a directory (without "." and ".."), sorted; none when it
// cannot be read.
std::vector<std::string> names(const std::string &dir);
} // namespace testpaths
