// A plain driver for the fuzz targets when they are built without libFuzzer
// (gcc): feeds every file named on the command line, or found directly in a
// folder named there, to the target's entry point once, and prints how many.
// The test suite runs each target this way over its seed corpus.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {
bool runFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}
} // namespace

int main(int argc, char **argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!arg.empty() && arg[0] == '-') {
            continue; // libFuzzer's options mean nothing here
        }
        struct stat st;
        if (stat(arg.c_str(), &st) != 0) {
            std::fprintf(stderr, "no such file or folder: %s\n", arg.c_str());
            return 1;
        }
        if (!S_ISDIR(st.st_mode)) {
            files += runFile(arg) ? 1 : 0;
            continue;
        }
        DIR *d = opendir(arg.c_str());
        while (dirent *e = d ? readdir(d) : nullptr) {
            std::string path = arg + "/" + e->d_name;
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                files += runFile(path) ? 1 : 0;
            }
        }
        if (d) {
            closedir(d);
        }
    }
    std::printf("%d inputs ran\n", files);
    return files > 0 ? 0 : 1;
}
