#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

/// CRC-32 (the zlib polynomial) of a byte range; `crc` continues an earlier sum.
uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);

}  // namespace eng
