// A set of texts held elsewhere (FITIDs of a statement or a register),
// sized once for the texts it will hold: one table without a node per
// text, so that a statement's tens of thousands of look-ups stay cheap.
// The texts must outlive the set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class FitIdSet {
 public:
  // Room for `count` texts.
  explicit FitIdSet(std::size_t count);

  // False when an equal text is held already.
  bool Insert(std::string_view text);
  bool Contains(std::string_view text) const;
  // Asks for the table's memory that inserting or finding the text first
  // reads, so that doing it a few texts later does not wait for it.
  void Prefetch(std::string_view text) const;
  bool IsEmpty() const { return m_size == 0; }

 private:
  struct Slot {
    const char* text = nullptr;
    std::size_t hash = 0;
    std::size_t length = 0;
  };

  // The slot holding the text, or the empty slot where it would go.
  std::size_t Find(std::string_view text, std::size_t hash) const;

  std::vector<Slot> m_slots;
  std::size_t m_size = 0;
};
