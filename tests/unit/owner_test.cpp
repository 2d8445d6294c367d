// The heap owner and heap copy of support/owner.h, against a heap of the
// test's own that counts what it hands out and can refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "owner.h"

namespace {

// Runs the owner and copy templates on three heap functions that keep a count of live blocks in
// gLive. The fixture sets the count to zero before a test and expects zero after it, so a leak
// leaves it positive and a second free negative. Setting gRefuse makes requests fail from then on,
// while freeing goes on working.
int gLive = 0;
bool gRefuse = false;

void *TestAlloc(std::size_t size) {
    if (gRefuse)
        return nullptr;
    ++gLive;
    return std::malloc(size);
}
void *TestRealloc(void *block, std::size_t size) {
    if (gRefuse)
        return nullptr;
    // Only a null block adds to the count; resizing a block replaces one that is already counted.
    if (block == nullptr)
        ++gLive;
    return std::realloc(block, size);
}
void TestFree(void *block) {
    if (block != nullptr)
        --gLive;
    std::free(block);
}

class HeapOwner : public ::testing::Test {
protected:
    void SetUp() override {
        gLive = 0;
        gRefuse = false;
    }
    // Runs after the test body has returned, so owners local to it have already freed their
    // blocks.
    void TearDown() override { EXPECT_EQ(gLive, 0) << "a block was not freed, or freed twice"; }
};

TEST_F(HeapOwner, TheCopyIsTheTextWithItsZeroByteAndIsFreedOnce) {
    {
        const auto copy = CopyToHeap<TestAlloc, TestFree>(std::string_view("a\0bc", 4));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(gLive, 1);
        // Five bytes: the four of the text, with the zero inside it, and the one added at the end.
        EXPECT_EQ(std::memcmp(copy.get(), "a\0bc", 5), 0);
    }
    EXPECT_EQ(gLive, 0);
}

TEST_F(HeapOwner, EmptyTextIsAnEmptyCopyNotNull) {
    const auto copy = CopyToHeap<TestAlloc, TestFree>({});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy.get()[0], '\0');
}

TEST_F(HeapOwner, ARefusedCopyIsNullWithNothingToFree) {
    gRefuse = true;
    // The inner parentheses keep the macro from splitting its arguments at the template's comma.
    EXPECT_EQ((CopyToHeap<TestAlloc, TestFree>("text")), nullptr);
}

TEST_F(HeapOwner, ABlockHandedOnIsFreedByItsLastOwnerOnly) {
    Owner<char, TestFree> first(static_cast<char *>(TestAlloc(4)));
    Owner<char, TestFree> second = std::move(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(gLive, 1);
    second.reset();
    EXPECT_EQ(gLive, 0);
}

TEST_F(HeapOwner, AReallocatedBlockKeepsItsBytesAndIsFreedOnce) {
    // Starts out owning nothing, so the first Reallocate passes null and counts as a new block.
    Owner<char, TestFree> block;
    ASSERT_TRUE((Reallocate<TestRealloc>(block, 3)));
    std::memcpy(block.get(), "ab", 3);
    ASSERT_TRUE((Reallocate<TestRealloc>(block, 4096)));
    EXPECT_STREQ(block.get(), "ab");
    EXPECT_EQ(gLive, 1);
    // Refused: the block stays, whole, with its owner.
    char *const before = block.get();
    gRefuse = true;
    EXPECT_FALSE((Reallocate<TestRealloc>(block, 1 << 20)));
    EXPECT_EQ(block.get(), before);
    EXPECT_STREQ(block.get(), "ab");
}

// A record's owner frees through the function it is given, typed.
struct Node {
    Node *next;
};
int gNodesFreed = 0;
void FreeNodes(Node *node) {
    while (node != nullptr) {
        // Read before the node is freed, as its memory is gone afterwards.
        Node *next = node->next;
        TestFree(node);
        ++gNodesFreed;
        node = next;
    }
}

TEST_F(HeapOwner, AListIsFreedWholeByItsOwnFreeFunction) {
    // SetUp does not reset this counter.
    gNodesFreed = 0;
    {
        auto *tail = static_cast<Node *>(TestAlloc(sizeof(Node)));
        tail->next = nullptr;
        auto *head = static_cast<Node *>(TestAlloc(sizeof(Node)));
        head->next = tail;
        // Owns the head alone; the tail is reached through next.
        Owner<Node, FreeNodes> list(head);
    }
    EXPECT_EQ(gNodesFreed, 2);
}

}  // namespace
