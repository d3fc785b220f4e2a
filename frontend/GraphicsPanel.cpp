// GraphicsPanel: layout, the skin search, showing and applying the settings.
#include "frontend/GraphicsPanel.h"

#include "frontend/GameConfig.h"
#include "frontend/FrontEndTuning.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>

using namespace FrontEndTuning;

namespace {
const char *const DEPTH_NAMES[] = {"15 bpp", "16 bpp", "24 bpp", "32 bpp"};
const int DEPTH_BITS[] = {15, 16, 24, 32};
constexpr int DEPTHS = 4;

// A file name up to its first dot: the name a skin is listed by.
std::string beforeFirstDot(const char *name) {
    std::string s = name ? name : "";
    size_t dot = s.find('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}
} // namespace

GraphicsPanel::GraphicsPanel()
    : Dialog(graphicsWidgets), fullscreen("&Fullscreen"), acceleration("&HW acceleration"),
      depthList(depthDropRows), skinList(skinDropRows), refreshField(nullptr, refreshLength) {
    shape(0, 0, 385, 168, true);
    frame.setup(0, 0, 385, 168, 0, 0, "Graphics Settings");
    fullscreen.setup(32, 28, 140, 22, ctrlKey('f'), D_SELECTED, "&Fullscreen");
    acceleration.setup(152, 28, 140, 22, ctrlKey('h'), D_SELECTED, "&HW acceleration");
    depthLabel.setup(9, 64, 120, 22, 0, 0, "Select color depth:", alignLeft);
    depthList.setup(132, 60, 80, 22, 0, 0, depthDropRows);
    skinLabel.setup(9, 90, 120, 22, 0, 0, "Select GUI skin:", alignLeft);
    skinList.setup(112, 86, 100, 22, 0, 0, skinDropRows);
    refreshLabel.setup(9, 114, 280, 22, 0, 0, "Enter the refresh rate of your monitor in Hz",
                       alignLeft);
    refreshField.setup(294, 108, 32, 22, 0, 0, "", refreshLength);
    profileButton.setup(232, 60, 120, 22, ctrlKey('l'), D_EXIT, "Profi&le");
    applyButton.setup(32, 138, 240, 22, ctrlKey('y'), D_EXIT, "Appl&y changes");
    for (int i = 0; i < DEPTHS; ++i) {
        depthList.insertItem(DEPTH_NAMES[i], i);
    }
    fillSkins();
    add(frame);
    add(fullscreen);
    add(acceleration);
    add(depthLabel);
    add(depthList);
    add(skinLabel);
    add(skinList);
    add(refreshLabel);
    add(refreshField);
    add(applyButton);
    add(profileButton);
}

GraphicsPanel::~GraphicsPanel() {
    if (config_) {
        apply();
    }
}

int GraphicsPanel::depthEntry(int bits) {
    for (int i = 0; i < DEPTHS; ++i) {
        if (DEPTH_BITS[i] == bits) {
            return i;
        }
    }
    return -1;
}

int GraphicsPanel::depthBits(int entry) {
    return entry >= 0 && entry < DEPTHS ? DEPTH_BITS[entry] : -1;
}

void GraphicsPanel::fillSkins() {
    skinList.clear();
    al_ffblk found;
    // Only a search that found something is open and must be closed.
    if (al_findfirst(skinPattern, &found, skinSearchAttributes) == 0) {
        do {
            skinList.insertItem(beforeFirstDot(found.name).c_str(), skinList.count());
        } while (al_findnext(&found) == 0);
        al_findclose(&found);
    }
    if (skinList.count() == 0) {
        skinList.insertItem("", 0);
    }
}

void GraphicsPanel::fill(GameConfig *config) {
    config_ = config;
    if (!config) {
        return;
    }
    if (config->fullscreen == 0) {
        fullscreen.deselect();
    }
    if (config->hw == 0) {
        acceleration.deselect();
    }
    int entry = depthEntry(config->colorDepth);
    if (entry >= 0) {
        depthList.setSelection(entry);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", config->refresh);
    refreshField.setText(number);
    selectConfiguredSkin(config->skin);
}

// The entry named like the configured file, or one past the last entry
// (no entry) when the configured skin is not among the files.
void GraphicsPanel::selectConfiguredSkin(const char *path) {
    std::string name = beforeFirstDot(get_filename(path));
    int n = skinList.count();
    int chosen = n;
    for (int i = 0; i < n; ++i) {
        if (ustrcmp(skinList.itemText(i), name.c_str()) == 0) {
            chosen = i;
            break;
        }
    }
    skinList.setSelection(chosen);
}

void GraphicsPanel::apply() {
    if (!config_) {
        return;
    }
    config_->fullscreen = fullscreen.isSelected() ? 1 : 0;
    config_->hw = acceleration.isSelected() ? 1 : 0;
    int bits = depthBits(depthList.selection());
    if (bits > 0) {
        config_->colorDepth = bits;
    }
    // "85" gives 85, "9.9" gives 9 and an empty field 0 (no rate asked for).
    config_->refresh = static_cast<int>(uatof(refreshField.text()));
    writeSkin();
}

// The chosen entry between the skin folder and the extension; with no entry
// chosen (the configured skin is not among the files) the path stays.
void GraphicsPanel::writeSkin() {
    const char *chosen = skinList.selectedText();
    if (!chosen) {
        return;
    }
    std::string path = std::string(skinFolder) + chosen + skinExtension;
    std::snprintf(config_->skin, sizeof config_->skin, "%s", path.c_str());
}
