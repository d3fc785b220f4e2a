// ListLook: how the front-end's windows show a table in a list box (the
// replay theatre, the Online window): a header line over the list, both in
// the small list font, each row a text of fixed-width columns.
#pragma once

#include <string>

class Label;
class ListBox;

namespace listlook {
// `text` in a column of `width` characters: cut to leave one space, padded
// with spaces to the width.
std::string column(const std::string &text, int width);
// A list of parts ("a, b, c") in at most `width` characters: whole when it
// fits, else cut after the last part that fits, with "..." after it.
std::string cutList(const std::string &text, int width);
// The header and the list in the list font in every state, the rows one
// line of it apart (plus a little room). Call after the skin is set.
void useListFont(Label &header, ListBox &list);
} // namespace listlook
