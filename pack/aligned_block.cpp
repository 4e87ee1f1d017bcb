/*
 * Replaces or drops a block's heap array, keeping its recorded size in step.
 */
#include "pack/aligned_block.h"

namespace qrk {

void AllocAligned(AlignedBlock& block, size_t size) {
  block.bytes_.reset(new uint8_t[size]());
  block.size_ = size;
}

void FreeAligned(AlignedBlock& block) {
  block.bytes_.reset();
  block.size_ = 0;
}

}  // namespace qrk
