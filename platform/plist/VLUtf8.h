#pragma once

#include <cstdint>
#include <string>

// Appends the UTF-8 encoding of `codePoint` (a Unicode scalar value) to `out`.
void VLAppendUtf8(uint32_t codePoint, std::string& out);
