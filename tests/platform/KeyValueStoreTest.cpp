/*
 * Tests KeyValueStore on files in a temporary folder, under the mishaps a real process can meet:
 * sudden exit, damaged bytes, two writers at once and values too large to keep. Some writers run
 * in forked children that leave through _exit, while the parent reads the result. Reading back
 * through a newly made store on the same folder and name shows what is on disk, not what an
 * earlier object still holds.
 */
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/KeyValueStore.h"
#include "runtime/Log.h"

using platform::KeyValueStore;

namespace {

// Runs the body in a child process that ends with _exit, as a killed app would: no
// destructor, no flush of anyone's but the store's own.
int inChildProcess(const std::function<void()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Reached when the body returns; without it the child would go on to run the remaining
        // tests as a second copy of the test program.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 stands for death by a signal and cannot be mistaken for an exit code, which lies in 0 to
    // 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Googletest makes a new fixture for each test, so stores do not carry over from one to the
    // next. Forked children skip destructors, so they do not delete the folder under the parent.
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
        // The hook is set after the fork and so stays in the child. Exit code 9 proves that it
        // ran: had set returned, the child would have ended with 0.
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
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the store opens it.
        std::ofstream(path, std::ios::trunc) << contents;
        KeyValueStore store(folder(), "pellora");
        EXPECT_FALSE(store.get("registeredID")) << contents;
        EXPECT_TRUE(store.set("registeredID", "fresh"));
        EXPECT_EQ(KeyValueStore(folder(), "pellora").get("registeredID"), "fresh");
    }
}

TEST_F(KeyValueStoreTest, AnyChangedByteMakesTheStoreReadAsAbsentWithOneLine)
{
    {
        KeyValueStore store(folder(), "pellora");
        ASSERT_TRUE(store.set("registeredID", "reg-1234567890"));
        ASSERT_TRUE(store.set("user", "MorvilLanvale2017"));
    }
    const std::string path = KeyValueStore(folder(), "pellora").path();
    std::string original;
    {
        std::ifstream in(path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(original.empty());

    std::vector<std::string> damaged = { original.substr(0, original.size() - 1), original + " ", "" };
    // For a file of n bytes this adds 3n damaged copies. XOR with a non-zero mask always changes
    // the byte: 0x20 turns r into R, 0x80 flips the top bit.
    for (std::size_t at = 0; at < original.size(); ++at)
        for (const unsigned char flip : { 0x01, 0x20, 0x80 }) {
            std::string changed = original;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            damaged.push_back(changed);
        }
    for (const std::string& contents : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        // Capture starts before the store is made, so a line logged while opening counts too;
        // opening and two lookups must still add up to one line.
        rt::LogCapture log;
        KeyValueStore store(folder(), "pellora");
        EXPECT_FALSE(store.get("registeredID")) << contents;
        EXPECT_FALSE(store.get("user")) << contents;
        EXPECT_EQ(log.count("KeyValueStore: " + path), 1) << contents;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    EXPECT_EQ(KeyValueStore(folder(), "pellora").get("registeredID"), "reg-1234567890");
}

TEST_F(KeyValueStoreTest, FileWithoutChecksumFromEarlierVersionsIsStillRead)
{
    const std::string path = KeyValueStore(folder(), "pellora").path();
    std::ofstream(path, std::ios::trunc) << R"({"registeredID": "reg-old"})";
    KeyValueStore store(folder(), "pellora");
    EXPECT_EQ(store.get("registeredID"), "reg-old");
    ASSERT_TRUE(store.set("user", "u"));
    EXPECT_EQ(KeyValueStore(folder(), "pellora").get("registeredID"), "reg-old");
}

TEST_F(KeyValueStoreTest, TwoProcessesWritingOneStoreNeverCollide)
{
    auto writer = [&](const std::string& key) {
        return [this, key] {
            KeyValueStore store(folder(), "pellora");
            for (int i = 0; i < 100; ++i)
                if (!store.set(key, std::to_string(i)))
                    _exit(1);
            _exit(0);
        };
    };
    const pid_t first = fork();
    // The writer ends in _exit, so the first child never falls through into the code below.
    if (first == 0)
        writer("a")();
    const int second = inChildProcess(writer("b"));
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The last write whole, from one writer or the other; no temporary file left behind.
    rt::LogCapture log;
    KeyValueStore after(folder(), "pellora");
    EXPECT_TRUE(after.get("a") == "99" || after.get("b") == "99");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "pellora.json" });
}

TEST_F(KeyValueStoreTest, WhatTheNextStartWouldNotReadIsNotWritten)
{
    KeyValueStore store(folder(), "pellora");
    ASSERT_TRUE(store.set("registeredID", "reg-1"));
    // Near the limit is written and read back; over it, refused with one line and nothing changes.
    const std::string fits(KeyValueStore::MAX_FILE_BYTES - 200, 'a');
    ASSERT_TRUE(store.set("big", fits));
    EXPECT_EQ(KeyValueStore(folder(), "pellora").get("big"), fits);
    for (const std::string& value : { std::string(5 * 1000 * 1000, 'b'), std::string(1024 * 1024, '\x01') }) {
        rt::LogCapture log;
        EXPECT_FALSE(store.set("big", value));
        EXPECT_EQ(log.count("KeyValueStore: " + store.path() + ": not written"), 1);
        // The object that refused the write still answers with the old value, as does a reopened
        // one.
        EXPECT_EQ(store.get("big"), fits);
        KeyValueStore reopened(folder(), "pellora");
        EXPECT_EQ(reopened.get("big"), fits);
        EXPECT_EQ(reopened.get("registeredID"), "reg-1");
    }
}
