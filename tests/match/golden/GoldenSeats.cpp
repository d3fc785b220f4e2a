// The golden matches' plans and seats.
#include "tests/match/golden/GoldenSeats.h"

#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/RandomSeat.h"

#include <algorithm>
#include <dirent.h>

namespace golden {
// The list is built on the first call and shared by every later one; record_golden plays the
// matches in this order.
const std::vector<Plan> &plans() {
    static const std::vector<Plan> all = {
        {SeatKind::AI, SeatKind::AI, 1},         {SeatKind::AI, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::AI, 3},         {SeatKind::AI, SeatKind::AI, 4},
        {SeatKind::AI, SeatKind::RANDOM, 1},     {SeatKind::RANDOM, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::RANDOM, 3},     {SeatKind::RANDOM, SeatKind::AI, 4},
        {SeatKind::AI, SeatKind::HUMAN_LIKE, 1}, {SeatKind::HUMAN_LIKE, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::HUMAN_LIKE, 3}, {SeatKind::HUMAN_LIKE, SeatKind::AI, 4},
    };
    return all;
}

std::unique_ptr<ai::Seat> seatOf(SeatKind k, int side) {
    switch (k) {
    case SeatKind::AI:
        return std::make_unique<ai::AiController>(side);
    case SeatKind::RANDOM:
        return std::make_unique<ai::RandomSeat>();
    // HUMAN_LIKE and any kind not listed above get the human-like controller.
    default:
        return std::make_unique<ai::HumanLikeController>(side);
    }
}

std::string fixtureDir() {
    return std::string(JJ_SOURCE_DIR) + "/tests/match/golden";
}

// Returns bare names, not paths, of the files ending in .golden; a name that is only ".golden" is
// skipped. If the folder cannot be opened, the list is empty. Sorting gives the test parameters a
// fixed order, since readdir guarantees none.
std::vector<std::string> fixtureFiles() {
    std::vector<std::string> files;
    DIR *d = opendir(fixtureDir().c_str());
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name.size() > 7 && name.substr(name.size() - 7) == ".golden") {
            files.push_back(name);
        }
    }
    if (d) {
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace golden
