#pragma once

#include <QString>

// A new random (version 4) UUID as the 36-character text that identifies a model element:
// 32 lower-case hexadecimal digits in groups of 8-4-4-4-12, joined by "-", no braces.
// Any thread may call it. An empty text when the system's random source fails.
[[nodiscard]] QString CreateUuidText();
