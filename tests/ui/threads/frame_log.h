#pragma once
// What the player thread's sessions decode, as the session's frame hook reports it: every
// decoded frame with the file it belongs to and the platform time. A test can also make the
// player thread wait at a chosen frame until it lets it go on (so that taps land while a track
// is known to play), and make a session fault at a chosen frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace ui_test {

struct DecodedFrame {
    std::string file;  // the file name (the path's last part), UTF-8
    int32_t number;
    DWORD tick;
};

class FrameLog {
public:
    // Installs the hook (and removes it in the destructor).
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // The player thread waits when it has decoded frame `number` of `file`, once for each call.
    void holdAt(const std::string& file, int32_t number);
    // True while the player thread waits at a hold.
    bool holding() const;
    // Lets a waiting player thread go on (and drops the holds not reached yet when `all`).
    void release(bool all = false);

    // Frame `number` of `file` writes to an address that is never mapped.
    void faultAt(const std::string& file, int32_t number);

    // Forgets the frames recorded so far.
    void clear();

    std::vector<DecodedFrame> frames() const;
    // The files in the order their sessions decoded a first frame (a skip back to the start
    // counts again).
    std::vector<std::string> filesStarted() const;
    // The frame numbers decoded from `file`, in order.
    std::vector<int32_t> numbersOf(const std::string& file) const;

private:
    static void onFrame(int32_t number);
    void record(int32_t number);

    struct Point {
        std::string file;
        int32_t number;
    };
    mutable std::mutex lock_;
    std::condition_variable released_;
    std::vector<DecodedFrame> frames_;
    std::deque<Point> holds_;
    bool holding_ = false;
    Point fault_{"", -1};
};

}  // namespace ui_test
