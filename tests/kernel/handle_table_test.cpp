// The handle tables: a handle names one object of one kind, and a handle whose object is gone is
// refused for as long as the handle's 16 bits allow.
#include "kernel/handle_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using kernel::HandleKind;
using kernel::HandleTable;
using Table = HandleTable<int>;

uint16_t Add(Table& t, int value = 0) { return t.add(std::make_unique<int>(value)); }
unsigned SlotBits(uint16_t h) { return h >> Table::kGenerationBits; }  // kind and slot

TEST(HandleTableTest, EachKindHasValuesOfItsOwnThatNoOtherKindsTableAccepts) {
  const HandleKind kinds[] = {HandleKind::Window,      HandleKind::Menu, HandleKind::Memory, HandleKind::Drawing,
                              HandleKind::Accelerator, HandleKind::Icon, HandleKind::Module};
  std::vector<std::unique_ptr<Table>> tables;
  std::vector<uint16_t> firsts;
  for (HandleKind kind : kinds) {
    tables.push_back(std::make_unique<Table>(kind));
    uint16_t h = Add(*tables.back(), static_cast<int>(kind));
    EXPECT_EQ(kernel::KindOfHandle(h), kind);
    // Far above 32, so never an old error code, a system colour + 1, or a DOS file handle.
    EXPECT_GE(h, 0x2000);
    firsts.push_back(h);
  }
  EXPECT_EQ(std::set<uint16_t>(firsts.begin(), firsts.end()).size(), firsts.size());
  // Every table's first object sits in the same slot, and still only its own table knows it.
  for (size_t i = 0; i < tables.size(); ++i)
    for (size_t j = 0; j < firsts.size(); ++j) {
      if (i == j) {
        ASSERT_NE(tables[i]->get(firsts[j]), nullptr);
        EXPECT_EQ(*tables[i]->get(firsts[j]), static_cast<int>(kinds[i]));
      } else {
        EXPECT_EQ(tables[i]->get(firsts[j]), nullptr) << "table " << i << " took " << firsts[j];
        EXPECT_EQ(tables[i]->remove(firsts[j]), nullptr);
      }
    }
}

TEST(HandleTableTest, AStaleHandleIsRefusedThroughThousandsOfMakeAndDropCycles) {
  // Made and dropped one at a time, as a paint makes its pens and brushes: every value of the
  // kind is used once before any comes round again.
  Table t(HandleKind::Drawing);
  uint16_t stale = Add(t);
  ASSERT_NE(t.remove(stale), nullptr);
  std::set<uint16_t> values{stale};
  const unsigned values_of_a_kind = Table::kMaxSlots << Table::kGenerationBits;
  for (unsigned i = 1; i < values_of_a_kind; ++i) {
    uint16_t h = Add(t);
    ASSERT_NE(h, 0);
    ASSERT_TRUE(values.insert(h).second) << "value " << h << " came back after " << i << " cycles";
    ASSERT_EQ(t.get(stale), nullptr);
    t.remove(h);
  }
  EXPECT_EQ(t.remove(stale), nullptr);
}

TEST(HandleTableTest, AFullTableReusesTheSlotFreedLongestAgoAndRefusesWhenNoneIsFree) {
  Table t(HandleKind::Window);
  std::vector<uint16_t> handles;
  for (unsigned i = 0; i < Table::kMaxSlots; ++i) handles.push_back(Add(t, static_cast<int>(i)));
  ASSERT_EQ(Add(t), 0);
  ASSERT_EQ(t.size(), Table::kMaxSlots);

  const uint16_t freed[] = {handles[500], handles[2], handles[900]};
  for (uint16_t h : freed) t.remove(h);
  for (uint16_t h : freed) {
    uint16_t again = Add(t);
    EXPECT_EQ(SlotBits(again), SlotBits(h));
    EXPECT_NE(again, h);
    EXPECT_EQ(t.get(h), nullptr);
  }
  EXPECT_EQ(Add(t), 0);
  EXPECT_EQ(*t.get(handles[3]), 3);
}

TEST(HandleTableTest, ClearingRefusesEveryEarlierHandle) {
  Table t(HandleKind::Menu);
  uint16_t a = Add(t, 1), b = Add(t, 2);
  t.remove(a);
  t.clear();
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.get(a), nullptr);
  EXPECT_EQ(t.get(b), nullptr);
  uint16_t c = Add(t, 3);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(*t.get(c), 3);
}

}  // namespace
