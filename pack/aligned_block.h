#pragma once
// Large areas addressed from their start with 16-bit positions: at most
// 65535 bytes each. On this platform every allocation can be addressed
// from offset 0, so no alignment fillers are ever needed; the block owns
// its bytes and gives them back when it is released or destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace qrk {

inline constexpr size_t kMaxAlignedBlock = 65535;

class AlignedBlock {
 public:
  AlignedBlock() = default;
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  friend void AllocAligned(AlignedBlock& block, size_t size);
  friend void FreeAligned(AlignedBlock& block);
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

// size is 1 to 65535; the bytes start zeroed. A failed heap request ends
// the program with the run time's heap error.
void AllocAligned(AlignedBlock& block, size_t size);
void FreeAligned(AlignedBlock& block);

}  // namespace qrk
