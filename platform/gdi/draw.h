#pragma once
// Filled and outlined shapes and lines. Shapes are outlined with the DC's pen and filled with its
// brush; a null pen leaves the outline out (the shape then covers one pixel less to the right and
// below), a null brush leaves the inside untouched. Right and bottom edges are exclusive:
// Rectangle(dc, 0, 0, 10, 5) touches columns 0..9 and rows 0..4.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

// Fills left <= x < right, top <= y < bottom with the brush; the DC's pen and brush are not used.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// A rectangle whose corners are quarters of an ellipse `cornerWidth` x `cornerHeight`.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

// The ellipse that fits the rectangle.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

// A closed polygon, filled by the alternate (even-odd) rule and outlined through every point.
BOOL Polygon(HDC dc, const POINT* points, int count);

// Moves the DC's current position; the old one goes to *previous when given.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);

// Draws from the current position up to, but not including, (x, y), which becomes current.
BOOL LineTo(HDC dc, int x, int y);
