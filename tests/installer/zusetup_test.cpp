// The real zusetup, run in a scratch folder with its own desktop hive, program-files folder and
// a stand-in application manager; each row is one situation a user can start it in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "tests/support/run_program.h"
#include "scratch.h"

namespace fs = std::filesystem;
using scratch::readFile;
using scratch::writeFile;

namespace {

const std::string kBanner = "\nZusetup - Orvix Pocket PC 2002 and 2003 Player\n";
const std::string kCopyYourself = "*** so copy the .cab to the device yourself.";
const std::vector<std::string> kShipped = {"Orvix.cab", "Orvix.html", "Orvix.ini", "Zusetup.exe"};
constexpr int kPauseScale = 30;  // the 3-second pause takes 100 ms in these tests
constexpr std::chrono::milliseconds kScaledPause{3000 / kPauseScale};

enum class Registration {
    standIn,          // the stand-in manager
    missingManager,   // a path where no program is
    noKey,            // the hive holds other keys only
    noDefaultValue,   // the key exists without its default value
    pathOf511,        // a path of 511 characters: with its terminator one byte too long
    lineOf511,        // no program, at a path that makes the command line fill its buffer exactly
    lineOf512,        // one character more: the command line does not fit
};

enum class Outcome {
    installed,      // copies made, manager started on the copied description file
    shippedFolder,  // manager started on the description file beside zusetup
    notFound,       // the not-found message, the beep and the pause
    cannotStart,    // the two "Cannot start" lines and the beep, no pause
};

struct Case {
    const char* name;
    Registration registration;
    std::vector<std::string> missing;   // shipped files left out
    bool programFilesExists = true;
    bool oldCopies = false;              // the target folder holds copies from an earlier run
    bool blanks = false;                 // blanks in the program-files, manager and shipped paths
    bool deepShippedFolder = false;      // zusetup's own path is longer than its 512-byte buffer
    Outcome outcome;
    unsigned rc = 0;                     // the status the message shows
    std::vector<std::string> copied;     // what the target folder holds afterwards
};

std::string contentsOf(const std::string& file) { return "shipped " + file + "\n"; }

// Registry export text; backslashes and quotes in a string value are escaped.
std::string hiveText(const std::string& keyBody) {
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe]\r\n"
           "@=\"elsewhere\"\r\n\r\n" +
           keyBody;
}

std::string managerKey(const std::string& value) {
    std::string body = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE]\r\n";
    if (!value.empty()) {
        body += "@=\"";
        for (char c : value) body += (c == '\\' || c == '"') ? std::string{'\\', c} : std::string(1, c);
        body += "\"\r\n";
    }
    body += "\"Path\"=\"unused\"\r\n";
    return body;
}

class Zusetup : public testing::TestWithParam<Case> {
protected:
    scratch::Folder root;
    fs::path shipped, programFiles, manager, record;

    void SetUp() override {
        const Case& c = GetParam();
        std::string blank = c.blanks ? " " : "";
        shipped = root.path / ("Shipped" + blank + "Files");
        if (c.deepShippedFolder)
            for (int i = 0; i < 6; ++i) shipped /= std::string(90, 'd');
        programFiles = root.path / ("Program" + blank + "Files");
        manager = root.path / ("App" + blank + "Manager") / ("ce" + blank + "app mgr");
        record = root.path / "record";

        fs::create_directories(shipped);
        for (const std::string& file : kShipped) {
            if (std::find(c.missing.begin(), c.missing.end(), file) != c.missing.end()) continue;
            if (file == "Zusetup.exe")
                fs::copy_file(ZUSETUP_PATH, shipped / file);
            else
                writeFile(shipped / file, contentsOf(file));
        }
        if (c.programFilesExists) fs::create_directories(programFiles);
        if (c.oldCopies)
            for (const std::string& file : kShipped) writeFile(programFiles / "Orvix" / file, "old " + file);
        scratch::placeStandInManager(manager);
        writeFile(root.path / "desktop.reg", hiveText(keyBody()));
    }

    std::string registeredPath() const {
        switch (GetParam().registration) {
            case Registration::standIn: return manager.string();
            case Registration::missingManager: return (root.path / "absent" / "ceappmgr").string();
            case Registration::pathOf511: return pathOfLength(511);
            case Registration::lineOf511: return pathOfLength(511 - quotedDescriptionLength() - 1);
            case Registration::lineOf512: return pathOfLength(512 - quotedDescriptionLength() - 1);
            default: return {};
        }
    }

    bool registryFails() const {
        Registration r = GetParam().registration;
        return r == Registration::noKey || r == Registration::noDefaultValue || r == Registration::pathOf511;
    }

    std::string keyBody() const {
        switch (GetParam().registration) {
            case Registration::noKey: return {};
            case Registration::noDefaultValue: return managerKey({});
            default: return managerKey(registeredPath());
        }
    }

    // The quoted description file the manager gets, as zusetup writes it.
    std::string descriptionPath() const {
        if (GetParam().outcome == Outcome::shippedFolder) return (shipped / "Orvix.ini").string();
        return (programFiles / "Orvix" / "Orvix.ini").string();  // a native path the manager can open
    }

    // The length of the quoted description path the manager gets after a copy.
    size_t quotedDescriptionLength() const { return programFiles.string().size() + std::string("\"/Orvix/Orvix.ini\"").size(); }

    // A path of `length` characters at which no program is, in folders of host-sized names.
    static std::string pathOfLength(size_t length) {
        std::string path(length, 'm');
        for (size_t at = 0; at < length; at += 100) path[at] = '/';
        return path;
    }

    std::string commandLine() const { return registeredPath() + " \"" + descriptionPath() + "\""; }

    std::string expectedOutput() const {
        const Case& c = GetParam();
        switch (c.outcome) {
            case Outcome::notFound:
                return kBanner + "\n*** The ceappmgr.exe is no where to be found [rc=" + std::to_string(c.rc) + "]\n" +
                       kCopyYourself;
            case Outcome::cannotStart:
                return kBanner + "\n" + commandLine() + "\n*** Cannot start " + commandLine() + " [rc=" +
                       std::to_string(c.rc) + "]\n" + kCopyYourself;
            default: return kBanner + "\n" + commandLine() + "\n";
        }
    }
};

TEST_P(Zusetup, CopiesStartsAndReportsAsExpected) {
    const Case& c = GetParam();
    bool pauses = c.outcome == Outcome::notFound;
    std::vector<std::string> environment = {
        "ZUSETUP_REGISTRY=" + (root.path / "desktop.reg").string(), "ZUSETUP_PROGRAM_FILES=" + programFiles.string(),
        "MANAGER_RECORD=" + record.string()};
    if (pauses) environment.push_back("ZUSETUP_TIME_SCALE=" + std::to_string(kPauseScale));

    ProgramRun run = runProgram(shipped / "Zusetup.exe", shipped, environment);

    bool started = c.outcome == Outcome::installed || c.outcome == Outcome::shippedFolder;
    EXPECT_EQ(run.status, started ? 0 : 1);
    EXPECT_EQ(run.output, expectedOutput());
    EXPECT_EQ(run.errors, started ? "" : "\a");  // the console's beep
    // Only the missing manager pauses. That the others do not is left to reading: an upper bound
    // on their time would fail on a machine too busy to run them in 3 s.
    if (pauses) {
        EXPECT_GE(run.took, kScaledPause);
    }

    if (started) {
        fs::path folder = c.outcome == Outcome::installed ? programFiles : shipped;
        EXPECT_EQ(scratch::waitForLines(record), scratch::standInRecord(folder, {descriptionPath()}));
        bool shippedDescription = std::find(c.missing.begin(), c.missing.end(), "Orvix.ini") == c.missing.end();
        EXPECT_EQ(fs::is_regular_file(descriptionPath()), shippedDescription) << "the manager gets a path it can open";
    } else {
        EXPECT_FALSE(fs::exists(record));
    }

    // Without a registration nothing is copied; without a program-files folder there is no target.
    fs::path target = programFiles / "Orvix";
    if (registryFails() || !c.programFilesExists) {
        EXPECT_FALSE(fs::exists(target));
        return;
    }
    EXPECT_EQ(scratch::listFolder(target), c.copied);
    for (const std::string& file : c.copied) {
        fs::path source = shipped / file;
        EXPECT_EQ(readFile(target / file), readFile(source)) << file;
        EXPECT_EQ(fs::status(target / file).permissions(), fs::status(source).permissions()) << file;
    }
}

std::vector<std::string> allBut(std::initializer_list<const char*> left) {
    std::vector<std::string> files;
    for (const std::string& file : kShipped)
        if (std::find(left.begin(), left.end(), file) == left.end()) files.push_back(file);
    return files;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, Zusetup,
    testing::Values(
        Case{.name = "AllFourFiles", .registration = Registration::standIn, .outcome = Outcome::installed, .copied = kShipped},
        Case{.name = "OldCopiesAreReplaced", .registration = Registration::standIn, .oldCopies = true,
             .outcome = Outcome::installed, .copied = kShipped},
        Case{.name = "BlanksInEveryPath", .registration = Registration::standIn, .blanks = true,
             .outcome = Outcome::installed, .copied = kShipped},
        Case{.name = "ReadMeMissingIsIgnored", .registration = Registration::standIn, .missing = {"Orvix.html"},
             .outcome = Outcome::installed, .copied = allBut({"Orvix.html"})},
        Case{.name = "PackageMissing", .registration = Registration::standIn, .missing = {"Orvix.cab"},
             .outcome = Outcome::shippedFolder, .copied = {}},
        Case{.name = "DescriptionMissing", .registration = Registration::standIn, .missing = {"Orvix.ini"},
             .outcome = Outcome::shippedFolder, .copied = {"Orvix.cab"}},
        Case{.name = "NoProgramFilesFolder", .registration = Registration::standIn, .programFilesExists = false,
             .outcome = Outcome::shippedFolder},
        Case{.name = "NoRegistration", .registration = Registration::noKey, .outcome = Outcome::notFound, .rc = 2},
        Case{.name = "RegistrationWithoutPath", .registration = Registration::noDefaultValue,
             .outcome = Outcome::notFound, .rc = 2},
        Case{.name = "RegisteredPathTooLong", .registration = Registration::pathOf511, .outcome = Outcome::notFound,
             .rc = 234},
        Case{.name = "CommandLineFillsItsBuffer", .registration = Registration::lineOf511,
             .outcome = Outcome::cannotStart, .rc = 2, .copied = kShipped},
        Case{.name = "CommandLineTooLong", .registration = Registration::lineOf512, .outcome = Outcome::notFound,
             .rc = 122, .copied = kShipped},
        Case{.name = "OwnPathTooLong", .registration = Registration::standIn, .missing = {"Orvix.cab"},
             .deepShippedFolder = true, .outcome = Outcome::notFound, .rc = 122, .copied = {}},
        Case{.name = "ManagerMissing", .registration = Registration::missingManager, .outcome = Outcome::cannotStart,
             .rc = 2, .copied = kShipped}),
    CaseName());

}  // namespace
