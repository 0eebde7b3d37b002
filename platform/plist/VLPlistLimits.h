#pragma once

#include <cstddef>

// Bounds the reader enforces on every input, so that no file can make it use unbounded memory
// or stack. A file beyond them is refused with a VLPlistError.

// Containers (<dict>, <array>) open at once. Library files nest four deep.
inline constexpr std::size_t kVLPlistMaxDepth = 512;

// Bytes of one piece of the file: the text of one <string>, <key>, <data>, ... element as it
// stands in the file, one tag, one comment or one DOCTYPE line. Library files stay far below.
inline constexpr std::size_t kVLPlistMaxValueBytes = 64u << 20;
