/*
 * Zeroes the overlap and synthesis state of both channels, whatever the stream's mode, leaving
 * spectra and scale factors untouched.
 */
#include "decoder/decoder_state.h"

#include "decoder/fill_words.h"

void resetDecoderHistory(DecoderState& state) {
    for (int ch = 0; ch < 2; ++ch) {
        zeroWords(state.overlapBuffer[ch], kSubbands * kTimeSlots);
        zeroWords(state.synthHistory[ch], kHistorySlots * kHistoryWordsPerSlot);
        state.activeSubbands[ch] = 0;
        state.synthSlot[ch] = 0;
    }
}
