// PlainFile: whether a name is an existing regular file, asked of the system
// with stat(). Allegro's exists() and file_exists() read the name as a
// wildcard pattern and match it by backtracking, so a name of a few dozen
// '*' from a configuration or skin file could hold start-up for minutes;
// names from outside are never patterns here.
#pragma once

class PlainFile {
public:
    // True when `name` names a regular file (after symbolic links).
    static bool exists(const char *name);
};
