// List: positions, inserts and removals.
#include "gui/core/List.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

int items[6];

// The items of the list, as indexes into `items`.
std::vector<int> contents(const List &l) {
    std::vector<int> out;
    for (ListNode *n = l.first(); n; n = n->next()) {
        out.push_back(static_cast<int>(static_cast<int *>(n->item()) - items));
    }
    return out;
}

TEST(List, StartsEmpty) {
    List l;
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.first(), nullptr);
    EXPECT_EQ(l.nodeAt(0), nullptr);
    EXPECT_EQ(l.itemAt(0), nullptr);
}

TEST(List, InsertsBeforeTheIthNodeOrAppends) {
    List l;
    EXPECT_EQ(l.insert(&items[0], 0), 1);
    EXPECT_EQ(l.insert(&items[2], 1), 2); // i == count appends
    EXPECT_EQ(l.insert(&items[1], 1), 3);
    EXPECT_EQ(l.insert(&items[3], 0), 4);
    EXPECT_EQ(contents(l), (std::vector<int>{3, 0, 1, 2}));
    // Outside 0..count: nothing.
    EXPECT_EQ(l.insert(&items[4], 5), 4);
    EXPECT_EQ(l.insert(&items[4], -1), 4);
    EXPECT_EQ(l.append(&items[5]), 5);
    EXPECT_EQ(l.itemAt(4), &items[5]);
    EXPECT_EQ(l.nodeAt(5), nullptr);
    EXPECT_EQ(l.nodeAt(-1), nullptr);
    EXPECT_EQ(l.indexOf(&items[1]), 2);
    EXPECT_EQ(l.indexOf(&items[4]), -1);
}

TEST(List, RemovesByPositionAndNeverFreesItems) {
    List l;
    for (int &i : items) {
        l.append(&i);
    }
    l.remove(0);
    l.remove(2);
    l.remove(3); // the last one
    l.remove(3); // outside: nothing
    l.remove(-1);
    EXPECT_EQ(contents(l), (std::vector<int>{1, 2, 4}));
    l.clear();
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(l.first(), nullptr);
    l.append(&items[0]); // usable again; the destructor clears it
    EXPECT_EQ(l.count(), 1);
}

} // namespace
