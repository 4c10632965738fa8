/*
 * Checks that viewTextFile starts the program named in settings.viewer with a device file as its
 * one argument, and that a viewer that cannot start leads to a message box. The viewer here is a
 * small shell script that records its arguments in seen.txt, which the test then polls for. The
 * viewer setting and the record of shown boxes are shared between tests, so the fixture puts them
 * back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "library/view_text_file.h"
#include "library_fixture.h"
#include "platform/user/message_box.h"

namespace {

class ViewTextFile : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        platform::setMessageBoxAnswer(IDOK);
        platform::clearShownMessageBoxes();
    }
    void TearDown() override {
        platform::setMessageBoxAnswer(0);
        platform::clearShownMessageBoxes();
        setViewer(u"xdg-open");
        LibraryTest::TearDown();
    }
    // std::copy returns the place just past the last character, and the terminator goes there; the
    // name and its terminator must fit in settings.viewer.
    static void setViewer(const std::u16string& name) { *std::copy(name.begin(), name.end(), settings.viewer) = 0; }

    // A viewer that writes how many arguments it got and the first to a file: in the device,
    // or with `hostFile` at that place of the host outside it.
    std::filesystem::path writeRecordingViewer(const std::filesystem::path& hostFile = {}) {
        std::filesystem::path seen = device.host("seen.txt");
        // The script fills a .part file and renames it, so seen.txt appears only once both lines
        // are in it and a poll cannot read half a record. For one argument /x/a.txt it holds "1",
        // then "/x/a.txt".
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + seen.string() + ".part'\nmv '" +
                                   seen.string() + ".part' '" + seen.string() + "'\n";
        std::filesystem::path viewer = hostFile;
        if (viewer.empty()) {
            viewer = device.write("bin/viewer", script);
        } else {
            std::ofstream(viewer) << script;
        }
        chmod(viewer.c_str(), 0755);
        return viewer;
    }

    std::string waitForSeen() {
        std::filesystem::path seen = device.host("seen.txt");
        // 500 polls of 10 ms give the viewer about five seconds. If the file never comes, the read
        // below gives an empty string and the caller's comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(seen);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ViewTextFile, TheViewerGetsTheFileAsItsOneArgumentWithoutAShell) {
    writeRecordingViewer();
    // Blanks and a shell's special characters stay inside the one argument.
    std::filesystem::path list = device.write("pl/my list; echo x $(id).txt", "a.mp3\r\n");
    setViewer(u"\\bin\\viewer");
    EXPECT_EQ(viewTextFile(u"\\pl\\my list; echo x $(id).txt"), 0u);
    EXPECT_EQ(waitForSeen(), "1\n" + list.string() + "\n");
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(ViewTextFile, AViewerNamedByItsAbsoluteHostPathStarts) {
    // The process id keeps test processes that run at the same time from sharing one script, which
    // lies beside the device's root and not in it.
    const std::filesystem::path outside = device.root().parent_path() / ("orvix-viewer-" + std::to_string(::getpid()));
    std::filesystem::path viewer = writeRecordingViewer(outside);
    std::filesystem::path list = device.write("pl/list.txt", "a.mp3\r\n");
    const std::string hostName = viewer.string();
    setViewer(std::u16string(hostName.begin(), hostName.end()));
    EXPECT_EQ(viewTextFile(u"\\pl\\list.txt"), 0u);
    EXPECT_EQ(waitForSeen(), "1\n" + list.string() + "\n");
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
    std::filesystem::remove(viewer);
}

TEST_F(ViewTextFile, AViewerThatCannotStartIsReportedInAMessageBox) {
    device.write("bin/not-a-program", "text");  // not executable
    struct Case {
        const char16_t* viewer;
        const char16_t* caption;
    };
    for (const Case& c : {Case{u"orvix-no-such-viewer", u"Can't execute view, rc=2"},
                          Case{u"\\bin\\not-a-program", u"Can't execute view, rc=5"},
                          Case{u"\\nowhere\\viewer", u"Can't execute view, rc=3"},
                          Case{u"/orvix-nowhere/viewer", u"Can't execute view, rc=3"}}) {
        platform::clearShownMessageBoxes();
        setViewer(c.viewer);
        // The return value is 0 here as after a good start, so the box is the only sign of the
        // failure. No list.txt is written in this test: the outcome rests on the viewer alone.
        EXPECT_EQ(viewTextFile(u"\\pl\\list.txt"), 0u);
        std::vector<platform::MessageBoxRecord> shown = platform::shownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].owner, nullptr);
        EXPECT_EQ(shown[0].text, c.viewer);
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].type, MB_ICONEXCLAMATION);
    }
}

}  // namespace
