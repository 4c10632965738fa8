#pragma once
// The decoder's one error code: the frame is damaged and is dropped.

constexpr int kDecodeOk = 0;
constexpr int kBadFrame = -2;
