// ListLook: the columns and the font of a table in a list box.
#include "frontend/ListLook.h"

#include "gui/controls/ListBox.h"
#include "gui/core/Font.h"
#include "gui/core/Label.h"
#include "match/screen/ScreenTuning.h"

#include <algorithm>

namespace listlook {
namespace {
// Pixels between two rows beyond the font's height.
constexpr int ROW_GAP = 4;
} // namespace

std::string column(const std::string &text, int width) {
    std::string s = text.substr(0, static_cast<size_t>(width - 1));
    s.resize(static_cast<size_t>(width), ' ');
    return s;
}

std::string cutList(const std::string &text, int width) {
    if (text.size() <= static_cast<size_t>(width)) {
        return text;
    }
    const size_t room = static_cast<size_t>(std::max(width - 3, 0));
    std::string cut = text.substr(0, room);
    // A comma just past the room ends a whole part too.
    const size_t comma = text.substr(0, room + 1).rfind(',');
    if (comma != std::string::npos && comma > 0) {
        cut.resize(comma);
    }
    return cut + "...";
}

void useListFont(Label &header, ListBox &list) {
    for (int state = 0; state < WIDGET_STATES; ++state) {
        header.setFontIndex(ScreenTuning::listFont, state);
        list.setFontIndex(ScreenTuning::listFont, state);
    }
    if (Font *f = list.font(0)) {
        list.setRowHeight(f->height() + ROW_GAP);
    }
}
} // namespace listlook
