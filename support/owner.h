// One owner for a block of a heap: the pointer that frees it on every
// path, so that no path frees by hand. The heap is named by its functions
// (the suite's is SysAlloc and SysFree: include/heap.h), so that a test
// can hand one of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "text.h"

// Frees with Free, which takes the block as its one argument.
template <auto Free>
struct FreeWith {
    template <typename T>
    void operator()(T *block) const {
        Free(block);
    }
};

template <typename T, auto Free>
using Owner = std::unique_ptr<T, FreeWith<Free>>;

// Moves the block to one of size bytes from Realloc, which keeps the
// block's bytes as realloc does; false, with the block as it was, when
// the heap refused.
template <auto Realloc, typename T, auto Free>
bool Reallocate(Owner<T, Free> &block, std::size_t size) {
    T *moved = static_cast<T *>(Realloc(block.get(), size));
    if (moved == nullptr)
        return false;
    static_cast<void>(block.release());
    block.reset(moved);
    return true;
}

// A copy of text, zero-terminated, sized to it, from the heap of Alloc
// and Free; null when the heap refused.
template <auto Alloc, auto Free>
Owner<char, Free> CopyToHeap(std::string_view text) {
    Owner<char, Free> copy(static_cast<char *>(Alloc(text.size() + 1)));
    if (copy)
        PutTerminated(copy.get(), text);
    return copy;
}
