#pragma once
// A clean player record, a notification recorder and a fast clock for engine tests.

#include <gtest/gtest.h>

#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/time.h"
#include "tests/support/temp_device.h"

namespace orvix::testing {

// Every notification the engine sent, in order.
class NotifyLog {
public:
    static void record(WPARAM w, LPARAM l) {
        std::lock_guard guard(lock());
        entries().emplace_back(w, l);
    }
    static std::vector<std::pair<WPARAM, LPARAM>> take() {
        std::lock_guard guard(lock());
        return std::exchange(entries(), {});
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::pair<WPARAM, LPARAM>>& entries() {
        static std::vector<std::pair<WPARAM, LPARAM>> e;
        return e;
    }
};

// The record as start-up and the settings load leave it for the engine.
inline void resetPlayer() { resetPlayerState(); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlayer();
        setNotifySink(&NotifyLog::record);
        NotifyLog::take();
        platform::setTimeScale(1000);  // the 100 ms pauses between retries take 0.1 ms
    }
    void TearDown() override {
        platform::setTimeScale(1);
        platform::fault::clearAll();
        setNotifySink(nullptr);
    }

    TempDevice device;
};

}  // namespace orvix::testing
