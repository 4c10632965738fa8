#pragma once
// The painter of the drawn elements.

#include <cstdint>

#include "platform/gdi/handles.h"

// Paints elements first .. first + count - 1 on `dc` (null: `panelDC`). The bits of
// `pressedBits`, from bit 0 upwards, go one to each element drawn and show it pressed; an
// element without text is skipped and takes no bit. Returns 1 and draws nothing when the
// range does not lie within the table, else 0.
int drawElements(HDC dc, int first, int count, uint32_t pressedBits);
