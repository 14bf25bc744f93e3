#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/KeyValueStore.h"

using platform::KeyValueStore;

namespace {

// Runs the body in a child process that ends with _exit, as a killed app would: no
// destructor, no flush of anyone's but the store's own.
int inChildProcess(const std::function<void()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder() const { return dir.path().toStdString(); }
};

} // namespace

TEST_F(KeyValueStoreTest, ValueOutlivesTheProcessThatWroteIt)
{
    EXPECT_FALSE(KeyValueStore(folder(), "pellora").get("registeredID"));
    ASSERT_EQ(inChildProcess([&] {
        KeyValueStore store(folder(), "pellora");
        _exit(store.set("registeredID", "reg-1") && store.set("empty", "") ? 0 : 1);
    }),
        0);

    KeyValueStore reopened(folder(), "pellora");
    EXPECT_EQ(reopened.get("registeredID"), "reg-1");
    EXPECT_EQ(reopened.get("empty"), ""); // a stored empty text is present, not absent
    EXPECT_FALSE(KeyValueStore(folder(), "other").get("registeredID"));
}

TEST_F(KeyValueStoreTest, CrashBetweenWriteAndRenameKeepsThePreviousValue)
{
    ASSERT_TRUE(KeyValueStore(folder(), "pellora").set("registeredID", "old"));
    ASSERT_EQ(inChildProcess([&] {
        KeyValueStore::setBeforeReplaceHook([] { _exit(9); });
        KeyValueStore store(folder(), "pellora");
        (void)store.set("registeredID", "new");
    }),
        9);

    KeyValueStore after(folder(), "pellora");
    EXPECT_EQ(after.get("registeredID"), "old");
    // The temporary file left by the crash does not stand in the way of the next write.
    EXPECT_TRUE(after.set("registeredID", "newer"));
    EXPECT_EQ(KeyValueStore(folder(), "pellora").get("registeredID"), "newer");
}

TEST_F(KeyValueStoreTest, UnreadableStoreReadsAsAbsentAndCanBeWrittenAgain)
{
    const std::string path = KeyValueStore(folder(), "pellora").path();
    for (const char* contents : { "{\"registeredID\": \"x", "garbage", "[\"registeredID\"]", "" }) {
        std::ofstream(path, std::ios::trunc) << contents;
        KeyValueStore store(folder(), "pellora");
        EXPECT_FALSE(store.get("registeredID")) << contents;
        EXPECT_TRUE(store.set("registeredID", "fresh"));
        EXPECT_EQ(KeyValueStore(folder(), "pellora").get("registeredID"), "fresh");
    }
}
