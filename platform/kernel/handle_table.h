// A table of objects addressed by 16-bit handles. A handle packs a slot number with a few bits of
// generation, so a handle whose object is gone is refused rather than followed to its successor.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kernel {

template <class T>
class HandleTable {
 public:
  static constexpr unsigned kGenerationBits = 4;
  static constexpr unsigned kMaxSlots = (1u << (16 - kGenerationBits)) - 1;  // slot 0 is never used

  // 0 when the table is full.
  uint16_t add(std::unique_ptr<T> object) {
    unsigned slot = 0;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      slots_.emplace_back();
      slot = static_cast<unsigned>(slots_.size());  // slots are numbered from 1
    }
    Slot& s = slots_[slot - 1];
    s.object = std::move(object);
    return static_cast<uint16_t>((slot << kGenerationBits) | s.generation);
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
    s->generation = static_cast<uint16_t>((s->generation + 1) & ((1u << kGenerationBits) - 1));
    free_.push_back(handle >> kGenerationBits);
    return out;
  }

  void clear() {
    for (Slot& s : slots_) {
      if (s.object) s.generation = static_cast<uint16_t>((s.generation + 1) & ((1u << kGenerationBits) - 1));
      s.object.reset();
    }
    free_.clear();
    for (unsigned i = static_cast<unsigned>(slots_.size()); i >= 1; --i) free_.push_back(i);
  }

  // Visits every live object: f(handle, T&).
  template <class F>
  void for_each(F&& f) const {
    for (unsigned i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) f(static_cast<uint16_t>(((i + 1) << kGenerationBits) | slots_[i].generation), *slots_[i].object);
  }

  size_t size() const {
    size_t n = 0;
    for (const Slot& s : slots_) n += s.object ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    uint16_t generation = 1;
  };
  const Slot* find(uint16_t handle) const {
    unsigned slot = handle >> kGenerationBits;
    if (slot == 0 || slot > slots_.size()) return nullptr;
    const Slot& s = slots_[slot - 1];
    if (!s.object || s.generation != (handle & ((1u << kGenerationBits) - 1))) return nullptr;
    return &s;
  }
  std::vector<Slot> slots_;
  std::vector<unsigned> free_;
};

}  // namespace kernel
