// A table of objects addressed by 16-bit handles. A handle names one object of one kind:
//
//   bits 15..13  the kind (window, menu, memory block, drawing object...), so that no two kinds
//                ever share a value and a menu handed to IsWindow is simply not a window;
//   bits 12..3   the slot, counted from 1, so that no handle is 0 and none is a small number
//                the old API gives another meaning (system colours + 1, LoadLibrary's errors);
//   bits  2..0   the slot's generation, stepped each time its object goes.
//
// A table first uses every slot it has once, and only then reuses the slot freed longest ago, so
// a kind makes about eight thousand objects before a handle's value comes round again: a stale
// handle is refused rather than followed to its successor, even where objects are made and
// dropped at every paint.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kernel {

enum class HandleKind : uint16_t {
  Private = 0,  // numbers that never travel as a HANDLE: DOS file handles, keys of private state
  Window = 1,
  Menu = 2,
  Memory = 3,   // global and local memory blocks
  Drawing = 4,  // pens, brushes, fonts, bitmaps, regions, palettes and device contexts
  Accelerator = 5,
  Icon = 6,    // icons and cursors
  Module = 7,  // modules and instances
};

inline constexpr unsigned kHandleKindShift = 13;

constexpr HandleKind KindOfHandle(uint16_t handle) { return static_cast<HandleKind>(handle >> kHandleKindShift); }

template <class T>
class HandleTable {
 public:
  static constexpr unsigned kGenerationBits = 3;
  static constexpr unsigned kSlotBits = kHandleKindShift - kGenerationBits;
  static constexpr unsigned kMaxSlots = (1u << kSlotBits) - 1;  // slot 0 is never used

  explicit constexpr HandleTable(HandleKind kind) : kind_(kind) {}
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  HandleTable(HandleTable&&) = default;
  HandleTable& operator=(HandleTable&&) = default;

  HandleKind kind() const { return kind_; }

  // 0 when the table is full.
  uint16_t add(std::unique_ptr<T> object) {
    unsigned slot = 0;
    if (slots_.size() < kMaxSlots) {
      slots_.emplace_back();
      slot = static_cast<unsigned>(slots_.size());
    } else if (oldest_free_) {
      slot = oldest_free_;
      oldest_free_ = slots_[slot - 1].next_free;
      if (!oldest_free_) newest_free_ = 0;
    } else {
      return 0;
    }
    Slot& s = slots_[slot - 1];
    s.object = std::move(object);
    s.next_free = 0;
    return HandleOf(slot, s.generation);
  }

  T* get(uint16_t handle) const {
    const Slot* s = find(handle);
    return s ? s->object.get() : nullptr;
  }

  // Removes and returns the object; empty for a bad handle.
  std::unique_ptr<T> remove(uint16_t handle) {
    Slot* s = const_cast<Slot*>(find(handle));
    if (!s) return nullptr;
    std::unique_ptr<T> out = std::move(s->object);
    Free(SlotOf(handle));
    return out;
  }

  // Drops every object; their handles stay refused like any other stale handle.
  void clear() {
    for (unsigned slot = 1; slot <= slots_.size(); ++slot) {
      Slot& s = slots_[slot - 1];
      if (!s.object) continue;
      s.object.reset();
      Free(slot);
    }
  }

  // Visits every live object: f(handle, T&).
  template <class F>
  void for_each(F&& f) const {
    for (unsigned slot = 1; slot <= slots_.size(); ++slot) {
      const Slot& s = slots_[slot - 1];
      if (s.object) f(HandleOf(slot, s.generation), *s.object);
    }
  }

  size_t size() const {
    size_t n = 0;
    for (const Slot& s : slots_) n += s.object ? 1 : 0;
    return n;
  }

 private:
  static constexpr unsigned kGenerationMask = (1u << kGenerationBits) - 1;

  struct Slot {
    std::unique_ptr<T> object;
    uint16_t generation = 0;
    uint16_t next_free = 0;  // the slot freed after this one, while this one is free
  };

  uint16_t HandleOf(unsigned slot, unsigned generation) const {
    return static_cast<uint16_t>((static_cast<unsigned>(kind_) << kHandleKindShift) | (slot << kGenerationBits) |
                                 generation);
  }
  static unsigned SlotOf(uint16_t handle) { return (handle >> kGenerationBits) & kMaxSlots; }

  // Steps the slot's generation and queues it behind every slot freed before it.
  void Free(unsigned slot) {
    Slot& s = slots_[slot - 1];
    s.generation = static_cast<uint16_t>((s.generation + 1) & kGenerationMask);
    s.next_free = 0;
    if (newest_free_)
      slots_[newest_free_ - 1].next_free = static_cast<uint16_t>(slot);
    else
      oldest_free_ = slot;
    newest_free_ = slot;
  }

  const Slot* find(uint16_t handle) const {
    if (KindOfHandle(handle) != kind_) return nullptr;
    unsigned slot = SlotOf(handle);
    if (slot == 0 || slot > slots_.size()) return nullptr;
    const Slot& s = slots_[slot - 1];
    if (!s.object || s.generation != (handle & kGenerationMask)) return nullptr;
    return &s;
  }

  HandleKind kind_;
  std::vector<Slot> slots_;
  unsigned oldest_free_ = 0;  // slot numbers; 0 for none
  unsigned newest_free_ = 0;
};

}  // namespace kernel
