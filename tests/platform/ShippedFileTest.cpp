// Shipped files are read only when they are regular files: anything else in their place (a
// named pipe that nobody writes, a device, a folder) is an I/O error at once, never a wait.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Http.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/Wait.h"

using platform::Http;

TEST(ShippedFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_EQ(::mkfifo((folder + "/pipe.xml").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("device.xml")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xml"));
    QFile regular(dir.filePath("hotels.xml"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("<hotels/>");
    regular.close();
    ASSERT_TRUE(QFile::link(dir.filePath("hotels.xml"), dir.filePath("linked.xml")));

    testsupport::ScopedAssetsDir assets(folder);
    struct Case {
        const char* name;
        bool read;
    };
    for (const Case& c : { Case { "pipe.xml", false }, Case { "device.xml", false }, Case { "folder.xml", false },
             Case { "hotels.xml", true }, Case { "linked.xml", true } }) {
        std::string body, error;
        bool done = false;
        Http::get(
            c.name,
            [&](const std::string& text) {
                body = text;
                done = true;
            },
            [&](const std::string& why) {
                error = why;
                done = true;
            });
        ASSERT_TRUE(waitUntil([&] { return done; })) << c.name;
        if (c.read) {
            EXPECT_EQ(body, "<hotels/>") << c.name;
        } else {
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << c.name << ": " << error;
        }
    }
}
