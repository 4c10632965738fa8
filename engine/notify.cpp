/*
 * Keeps the sink in one atomic pointer that is loaded once per call, so a swap on another thread
 * cannot fall between the null test and the call; the replaced sink may still be running
 * afterwards.
 */
#include "engine/notify.h"

#include <atomic>

namespace {
std::atomic<NotifySink> currentSink{nullptr};
}

void notifyMainWindow(WPARAM wParam, LPARAM lParam) {
    if (NotifySink sink = currentSink.load(std::memory_order_acquire)) sink(wParam, lParam);
}

NotifySink setNotifySink(NotifySink sink) { return currentSink.exchange(sink, std::memory_order_acq_rel); }

void notifyIoRetry() {
    notifyMainWindow(centreBar, barLit(90));
    notifyMainWindow(sideBars, barLit(90));
}

void notifySyncLost() { notifyMainWindow(sideBars, barLit(200)); }

void notifyStreamError() { notifyMainWindow(sideBars, barLit(333)); }

void notifySeekLanded() { notifyMainWindow(readoutsChanged, 0); }
