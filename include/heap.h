// The suite's heap (SysAlloc and SysFree) with one owner a block.
#pragma once

#include <string_view>

#include "owner.h"
#include "suite_services.h"

template <typename T>
using Heap = Owner<T, SysFree>;
using HeapText = Heap<char>;

// A copy of text, zero-terminated, on the heap; null when it refused.
inline HeapText HeapCopy(std::string_view text) { return CopyToHeap<SysAlloc, SysFree>(text); }
