#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "runtime/Log.h"

// Every test binary runs against the real Qt event loop, offscreen.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (!std::getenv("CONF_TEST_LOG"))
        rt::Log::setEcho(false);
    return RUN_ALL_TESTS();
}
