#include <sys/stat.h>

#include <chrono>
#include <fstream>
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
    static void setViewer(const std::u16string& name) { *std::copy(name.begin(), name.end(), settings.viewer) = 0; }

    // A viewer in the device that writes how many arguments it got and the first to a file.
    void writeRecordingViewer() {
        std::filesystem::path seen = device.host("seen.txt");
        std::filesystem::path viewer =
            device.write("bin/viewer", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + seen.string() + ".part'\nmv '" +
                                           seen.string() + ".part' '" + seen.string() + "'\n");
        chmod(viewer.c_str(), 0755);
    }

    std::string waitForSeen() {
        std::filesystem::path seen = device.host("seen.txt");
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

TEST_F(ViewTextFile, AViewerThatCannotStartIsReportedInAMessageBox) {
    device.write("bin/not-a-program", "text");  // not executable
    struct Case {
        const char16_t* viewer;
        const char16_t* caption;
    };
    for (const Case& c : {Case{u"orvix-no-such-viewer", u"Can't execute view, rc=2"},
                          Case{u"\\bin\\not-a-program", u"Can't execute view, rc=5"},
                          Case{u"\\nowhere\\viewer", u"Can't execute view, rc=3"}}) {
        platform::clearShownMessageBoxes();
        setViewer(c.viewer);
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
