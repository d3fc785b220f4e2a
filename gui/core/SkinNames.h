// SkinNames: the names of a skin's bitmaps, cursors and sounds, by slot.
//
// They name the objects of a skin's three datafiles and the sections of its
// description file, so the toolkit reading a skin, the content makers
// painting one and the tests checking one must agree on every letter
// ("BOX_SHADDOW" included): this is the one table all of them read. It has
// no other dependency, so a program can link it without the toolkit's loop.
#pragma once

// The name of a slot of the Skin's bitmaps (SKIN_BITMAP_COUNT), cursors
// (SKIN_CURSOR_COUNT) or sounds (SKIN_SAMPLE_COUNT); null outside them.
const char *skinBitmapName(int slot);
const char *skinCursorName(int slot);
const char *skinSampleName(int slot);
