#pragma once

#include <cstddef>
#include <cstdint>

// The memory a JSON text takes once the library has parsed it, estimated before parsing so
// that an answer of many small values (a long array of numbers) is refused instead of
// growing to several times its size.

// The values of a JSON text: every object, array, string (member names included) and
// literal (number, true, false, null) outside strings counts once. One pass, no memory;
// a malformed text gets a count too (the parser refuses it afterwards).
uint64_t CountJsonValues(const unsigned char* pText, size_t nLength);
// The text itself (kept once by the parser) plus kJsonValueBytes for every value.
uint64_t EstimateParsedJsonBytes(const unsigned char* pText, size_t nLength);

// Memory of one parsed value: its node, its slot in the parent's vector with the
// vector's spare capacity, and allocator overhead (an array of small numbers takes about
// 115 bytes a value in the library).
inline constexpr uint64_t kJsonValueBytes = 128;
