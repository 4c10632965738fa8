#pragma once
// The one decode path: the frame that findFrame() has just unpacked goes through side
// information, the bit reservoir and the decoder's granule pipeline into interleaved 16-bit PCM.
// Callers decode through the stream decoder (engine/stream_decoder.h), which runs these steps;
// the stages are separate here for it and for the benchmarks.
//
// Contract:
//  - allocReservoir() once before the first frame of a session (0, or 8 when memory is short);
//    releaseReservoir() at the end. The stream restart of findFrame() empties the reservoir and
//    the decoder's history (resetDecoderHistory on `player.decoder`).
//  - After every findFrame() that returned 1, call prepareFrame() exactly once, whether or not
//    the frame will be decoded (seek and fast-scan skipping still feed the reservoir):
//    0 = ready; -2 = bad frame (side information rejected, or impossible main-data sizes):
//    drop it, count it in `badFrameCount`, decode nothing from it.
//  - To decode a prepared frame, for each of its granules g (2 for MPEG-1, else 1) in order:
//      decodeGranule(g): scale factors, Huffman, requantization, stereo and the hybrid
//        filterbank for all channels; 0, or -2 (the frame ends there, count it as bad);
//      then choose the output position (a ring buffer may be waited for here) and
//      synthesizeGranule(out): writes 576 x channelCount samples, channels interleaved, at out
//        (no copy in between); 0 or -2.
//    A frame whose main_data_begin reaches back further than the reservoir holds (the first
//    frames of a stream, or after a restart) decodes as silence: its granules write zeros.
// Every damaged stream ends in -2 on some frame, never in an access outside a buffer.

#include <cstdint>

inline constexpr uint32_t samplesPerGranule = 576;

uint32_t allocReservoir();
void releaseReservoir();

int prepareFrame();
int decodeGranule(uint32_t granule);

// decodeGranule() is these three stages in this order (separate for the benchmarks):
int huffmanStage(uint32_t granule);  // scale factors and Huffman data of every channel
int dequantizeStage(uint32_t granule);  // requantization, stereo, reordering
int hybridStage(uint32_t granule);  // alias reduction, IMDCT, overlap-add
int synthesizeGranule(int16_t* out);

// Channels of the prepared frame (1 or 2).
uint32_t frameChannels();
