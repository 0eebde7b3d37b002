#pragma once

class VLUserDefaults;

// The system version as a number whose hexadecimal digits spell it (0x1058 for 10.5.8).
// Linux has no such number: the answer is 0x1058 unless the argument domain gives one, as in
// `-SystemVersion 0x104F`.
int VLSystemVersion(const VLUserDefaults& defaults);

inline constexpr int kVLDefaultSystemVersion = 0x1058;
