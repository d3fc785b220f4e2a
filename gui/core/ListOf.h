// ListOf: the typed face of List.
//
// List keeps untyped pointers (one node layout for every use, walked from
// the head). Every holder knows what its list keeps, so it declares a
// ListOf<T> and reads T* back: no cast at any caller, and a wrong item type
// is a compile error instead of a misread object. Ownership is as in List:
// the list owns its nodes, never the items.
#pragma once

#include "gui/core/List.h"

template <class T>
class ListOf {
public:
    // Walks the items from the head: for (T *item : list).
    class Iterator {
    public:
        explicit Iterator(ListNode *n) : node_(n) {}
        T *operator*() const { return static_cast<T *>(node_->item()); }
        Iterator &operator++() {
            node_ = node_->next();
            return *this;
        }
        bool operator!=(const Iterator &o) const { return node_ != o.node_; }

    private:
        ListNode *node_;
    };

    int count() const { return list_.count(); }
    bool isEmpty() const { return list_.isEmpty(); }
    // The i-th item, null when i is outside 0..count-1.
    T *itemAt(int i) const { return static_cast<T *>(list_.itemAt(i)); }
    // Position of the first node holding `item`, -1 when it is not listed.
    int indexOf(const T *item) const { return list_.indexOf(item); }
    // A new node goes before the i-th one (i == count appends); any other i
    // does nothing. Answers the new count.
    int insert(T *item, int i) { return list_.insert(item, i); }
    int append(T *item) { return list_.append(item); }
    // Unlinks and frees the i-th node; any other i does nothing.
    void remove(int i) { list_.remove(i); }
    void clear() { list_.clear(); }

    Iterator begin() const { return Iterator(list_.first()); }
    Iterator end() const { return Iterator(nullptr); }

private:
    List list_;
};
