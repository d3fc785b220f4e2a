// bench_save_kill: saves of "Jelly.plr" and "Jelly.cfg" interrupted by
// kill -9 at random moments.
//
// For each file: a child process saves it again and again, alternating
// between two versions (the player file with three players and with four,
// the settings with two different skins and volumes); the parent kills the
// child with SIGKILL after a random delay, then looks at what is on the
// disk: the file must be one of the two versions complete. It counts the
// temporary files left by the interrupted save, then starts the reader as
// the game does at its start (which removes them) and counts again. Prints
// the figures and answers 1 when any file was damaged or any temporary file
// survived the next start.
//
//   build/bench/bench_save_kill [kills per file, 300 unless given] [dir]
#include "frontend/GameConfig.h"
#include "frontend/SafeFile.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"

#include <allegro.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int temporaries(const std::string &dir, const std::string &base) {
    int n = 0;
    DIR *d = opendir(dir.c_str());
    while (dirent *e = d ? readdir(d) : nullptr) {
        n += SafeFile::isTemporaryOf(e->d_name, base) ? 1 : 0;
    }
    if (d) {
        closedir(d);
    }
    return n;
}

void makePlayers(const std::string &path, int count) {
    PlayerDatabase db(path.c_str());
    while (db.count() > 0) {
        db.remove(0);
    }
    for (int i = 0; i < count; ++i) {
        PlayerRecord p;
        p.setName(("Player " + std::to_string(i)).c_str());
        p.gamesPlayed = 100 + i;
        db.addCopy(&p);
    }
    db.save();
}

void makeConfig(const std::string &path, int version) {
    GameConfig c(path.c_str());
    std::snprintf(c.skin, sizeof c.skin, "%s", version == 0 ? "skins/Meadow.ini" : "skins/QNXAmiga.ini");
    c.musicVolume = version == 0 ? 10 : 200;
    c.save();
}

struct Figures {
    int kills = 0;
    int complete[2] = {0, 0}; // the files found as version 0 and version 1
    int damaged = 0;
    int temporariesLeft = 0; // summed over the kills
    int killsLeavingOne = 0;
    int survivingStart = 0; // temporary files left after the next start
};

// One file: `save(version)` writes it; `start()` reads it as the game's
// start does.
template <class Save, class Start>
Figures soak(const std::string &dir, const std::string &base, int kills, Save save, Start start,
             std::mt19937 &random) {
    const std::string path = dir + "/" + base;
    std::string version[2];
    for (int v = 0; v < 2; ++v) {
        save(v);
        version[v] = readAll(path);
    }
    Figures f;
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int k = 0; k < kills; ++k) {
        pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                save(i % 2);
            }
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ++f.kills;
        std::string now = readAll(path);
        if (now == version[0]) {
            ++f.complete[0];
        } else if (now == version[1]) {
            ++f.complete[1];
        } else {
            ++f.damaged;
            std::fprintf(stderr, "%s damaged after kill %d (%zu bytes)\n", base.c_str(), k,
                         now.size());
        }
        int left = temporaries(dir, base);
        f.temporariesLeft += left;
        f.killsLeavingOne += left > 0 ? 1 : 0;
        start();
        f.survivingStart += temporaries(dir, base);
    }
    return f;
}

void print(const char *name, const Figures &f) {
    std::printf("%s: %d kills; complete old/new %d/%d, damaged %d; temporary files left by %d "
                "kills (%d in all), surviving the next start %d\n",
                name, f.kills, f.complete[0], f.complete[1], f.damaged, f.killsLeavingOne,
                f.temporariesLeft, f.survivingStart);
}
} // namespace

int main(int argc, char **argv) {
    int kills = argc > 1 ? std::atoi(argv[1]) : 300;
    std::string dir = argc > 2 ? argv[2] : "";
    if (dir.empty()) {
        char pattern[] = "/tmp/jj-save-kill-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        return 1;
    }
    std::mt19937 random(12345);
    const std::string plr = dir + "/Jelly.plr";
    const std::string cfg = dir + "/Jelly.cfg";
    Figures players = soak(
        dir, "Jelly.plr", kills, [&](int v) { makePlayers(plr, v == 0 ? 3 : 4); },
        [&] { PlayerDatabase db(plr.c_str()); }, random);
    Figures settings = soak(
        dir, "Jelly.cfg", kills, [&](int v) { makeConfig(cfg, v); },
        [&] { GameConfig c(cfg.c_str()); }, random);
    print("Jelly.plr", players);
    print("Jelly.cfg", settings);
    bool ok = players.damaged == 0 && settings.damaged == 0 && players.survivingStart == 0 &&
              settings.survivingStart == 0;
    std::printf("%s\n", ok ? "every file complete, no temporary file after a start"
                           : "FAILED");
    return ok ? 0 : 1;
}
END_OF_MAIN()
