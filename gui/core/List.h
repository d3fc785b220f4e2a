// List: the toolkit's ordered collection of pointers.
//
// A small singly linked list used wherever the toolkit (and the program, for
// its player list) keeps an ordered set of objects it does not own: the
// screen updater's pending rectangles, the windows lying over a dialog. The
// list owns its nodes, never the items: whoever removes an item frees it if
// it owns it. Positions are walked from the head, which is cheap for the
// short lists the toolkit keeps.
#pragma once

class ListNode {
public:
    void *item() const { return item_; }
    ListNode *next() const { return next_; }

private:
    friend class List;
    ListNode(void *item, ListNode *next) : item_(item), next_(next) {}

    void *item_;
    ListNode *next_;
};

class List {
public:
    List() = default;
    ~List();
    List(const List &) = delete;
    List &operator=(const List &) = delete;

    int count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    ListNode *first() const { return head_; }
    // The i-th node, null when i is outside 0..count-1.
    ListNode *nodeAt(int i) const;
    // The i-th item, null when i is outside 0..count-1.
    void *itemAt(int i) const;
    // Position of the first node holding `item`, -1 when it is not listed.
    int indexOf(const void *item) const;

    // A new node goes before the i-th one (i == count appends); any other i
    // does nothing. Answers the new count.
    int insert(void *item, int i);
    int append(void *item) { return insert(item, count_); }
    // Unlinks and frees the i-th node; any other i does nothing.
    void remove(int i);
    void clear();

private:
    ListNode *head_ = nullptr;
    int count_ = 0;
};
