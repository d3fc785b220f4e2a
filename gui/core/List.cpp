// List: nodes are allocated one by one; running out of memory for a node is
// the toolkit's fatal out-of-memory error, like every other allocation.
#include "gui/core/List.h"

#include "gui/core/Gui.h"

#include <new>

// Clearing unlinks and frees every node; the items themselves are never freed here, since their
// owners free them.
List::~List() {
    clear();
}

ListNode *List::nodeAt(int i) const {
    if (i < 0 || i >= count_) {
        return nullptr;
    }
    ListNode *n = head_;
    // The bounds check above keeps i below count_, so each step finds a non-null next_.
    while (i-- > 0) {
        n = n->next_;
    }
    return n;
}

void *List::itemAt(int i) const {
    ListNode *n = nodeAt(i);
    return n ? n->item_ : nullptr;
}

int List::indexOf(const void *item) const {
    int i = 0;
    // Compares pointers, not contents, and returns on the first match, so an item listed twice
    // answers its earliest position.
    for (ListNode *n = head_; n; n = n->next_, ++i) {
        if (n->item_ == item) {
            return i;
        }
    }
    return -1;
}

int List::insert(void *item, int i) {
    if (i < 0 || i > count_) {
        return count_;
    }
    // link ends at the pointer that must hold the new node: head_ for i == 0, otherwise node i-1's
    // next_. With i == count_ it reaches the last node's null next_, so the node appends.
    ListNode **link = &head_;
    while (i-- > 0) {
        link = &(*link)->next_;
    }
    ListNode *node = new (std::nothrow) ListNode(item, *link);
    if (!node) {
        outOfMemory();
    }
    *link = node;
    return ++count_;
}

void List::remove(int i) {
    if (i < 0 || i >= count_) {
        return;
    }
    ListNode **link = &head_;
    while (i-- > 0) {
        link = &(*link)->next_;
    }
    // Splicing *link past the node keeps the chain whole before the node is freed.
    ListNode *gone = *link;
    *link = gone->next_;
    delete gone;
    --count_;
}

void List::clear() {
    // Removing position 0 each time walks no links, so clearing costs one step per node.
    while (count_ > 0) {
        remove(0);
    }
}
