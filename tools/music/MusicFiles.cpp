// The list is the one place that pairs a file name with its tune and format.
#include "tools/music/MusicFiles.h"

#include "tools/music/ItWriter.h"
#include "tools/music/MatchTune.h"
#include "tools/music/MenuTune.h"
#include "tools/music/S3mWriter.h"

const std::vector<MusicFile> &musicFiles() {
    static const std::vector<MusicFile> files = {
        {"Maya.s3m", composeMatchTune, S3mWriter::write},
        {"Menu001.it", composeMenuTune, ItWriter::write},
    };
    return files;
}

bool makeMusicFile(const MusicFile &file, std::vector<unsigned char> &bytes, std::string &error) {
    Song song;
    if (!file.compose(song, error)) {
        return false;
    }
    int r = file.write(song, bytes);
    if (r != song::WRITE_OK) {
        error = std::string(file.name) + ": the writer refused the song (code " +
                std::to_string(r) + ")";
        return false;
    }
    return true;
}
