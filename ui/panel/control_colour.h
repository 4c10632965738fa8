#pragma once
// Colours of the child controls: the tree in the readout colours, the track bars' backgrounds
// in the scheme colours.

#include "platform/user/types.h"

inline constexpr int treeViewId = 5151;
inline constexpr int firstEqualizerBarId = 5401;
inline constexpr int lastEqualizerBarId = 5415;
inline constexpr int leftGainBarId = 5416;
inline constexpr int rightGainBarId = 5417;
inline constexpr int volumeBarId = 5418;

// True for the identifiers of the panel's track bars (5401..5418).
bool isTrackBarId(int id);

// The WM_CTLCOLOR handler: sets the DC's text and background colours and returns the brush to
// paint with, or 0 for the default colours.
LRESULT controlColour(UINT message, HDC dc, HWND control);
