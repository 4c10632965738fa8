/*
 * Tests module handles, file names and function look-up against libraries registered by the
 * program itself. Installing testlib.dll only makes it loadable: it has no module handle until
 * LoadLibraryW, and loses it when each load has been matched by a FreeLibrary. Library names match
 * without regard to case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/module.h"

namespace {

int answer() { return 42; }

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { platform::installLibrary(u"testlib.dll", {{u"Answer", reinterpret_cast<FARPROC>(&answer)}}); }
    void TearDown() override { platform::uninstallLibrary(u"testlib.dll"); }
};

TEST_F(ModuleTest, TheProgramFileIsInTheProgramFolder) {
    WCHAR path[MAX_PATH] = {};
    // The length leaves out the terminator: 14 for "\Program Files", 6 for "\Orvix" and 10 for
    // "\Orvix.exe".
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 30u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\Orvix\\Orvix.exe");
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), path, MAX_PATH), 30u);

    // Eight units take seven characters and a terminator. The result is 0, not the truncated
    // length, yet the buffer holds the cut text.
    WCHAR shortBuffer[8] = {};
    EXPECT_EQ(GetModuleFileNameW(nullptr, shortBuffer, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(shortBuffer), u"\\Progra");
}

TEST_F(ModuleTest, CoreLibraryIsAlwaysLoadedAndHandsOutItsLookUp) {
    HMODULE core = GetModuleHandleW(u"COREDLL.DLL");
    ASSERT_NE(core, nullptr);
    FARPROC lookUp = GetProcAddressW(core, u"GetProcAddressW");
    EXPECT_EQ(lookUp, reinterpret_cast<FARPROC>(&GetProcAddressW));
    // Freeing succeeds but does not unload this library: the look-up below finds the same handle.
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_EQ(GetModuleHandleW(u"coredll.dll"), core);
}

TEST_F(ModuleTest, LibrariesLoadOnRequestAndUnloadWithTheLastFree) {
    EXPECT_EQ(GetModuleHandleW(u"testlib.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE first = LoadLibraryW(u"TestLib.dll");
    HMODULE second = LoadLibraryW(u"testlib.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    auto entry = reinterpret_cast<int (*)()>(GetProcAddressW(first, u"Answer"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 42);
    EXPECT_EQ(GetProcAddressW(first, u"Question"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    // Two loads need two frees. After the first the module is still found; after the second its
    // old handle serves neither a look-up nor another free.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleW(u"testlib.dll"), first);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetModuleHandleW(u"testlib.dll"), nullptr);
    EXPECT_EQ(GetProcAddressW(first, u"Answer"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(ModuleTest, AMissingLibraryCannotBeLoaded) {
    platform::uninstallLibrary(u"testlib.dll");
    EXPECT_EQ(LoadLibraryW(u"testlib.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(u"nothing.dll"), nullptr);
}

}  // namespace
