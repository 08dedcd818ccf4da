#pragma once

#include <QString>

#include <cstdint>

// A new random (version 4) UUID as the 36-character text that identifies a model element:
// 32 lower-case hexadecimal digits in groups of 8-4-4-4-12, joined by "-", no braces.
// Any thread may call it. The random bits come from the system's cryptographic source,
// read in blocks for many UUIDs (each thread its own block).
[[nodiscard]] QString CreateUuidText();

// The 16 bytes of a new random (version 4) UUID, as CreateUuidText draws them.
void CreateUuidBytes(uint8_t* pBytes);

// The text form above of 16 bytes, in their order.
[[nodiscard]] QString UuidTextFromBytes(const uint8_t* pBytes);
// The same 36 characters written to pOut.
void WriteUuidText(const uint8_t* pBytes, char16_t* pOut);
