/*
 * Answers with one stat() call and counts only names that lead to regular files.
 */
#include "gui/core/PlainFile.h"

#include <sys/stat.h>

bool PlainFile::exists(const char *name) {
    struct stat st;
    return name && name[0] != '\0' && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}
