#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace finlet {

// Block storage for the nodes and texts of one parsed document, released all
// at once. Allocation failure gives null.
class SgmlArena {
 public:
  SgmlArena() = default;
  ~SgmlArena();
  SgmlArena(const SgmlArena&) = delete;
  SgmlArena& operator=(const SgmlArena&) = delete;

  void* Allocate(std::size_t size);
  // A NUL-terminated copy of length bytes.
  char* CopyText(const char* text, std::size_t length);
  void Release();

  template <typename T, typename... Args>
  T* Create(Args&&... args) {
    void* place = Allocate(sizeof(T));
    return place != nullptr ? new (place) T(std::forward<Args>(args)...) : nullptr;
  }

 private:
  struct Block {
    Block* previous;
    std::size_t size;
  };
  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kAlign = alignof(void*);

  bool NewBlock(std::size_t size);

  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace finlet
