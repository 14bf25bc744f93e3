/*
 * Provides the two fuzzing aids that live as long as the process: an offscreen QGuiApplication and
 * a temporary folder for input files.
 */
#include "fuzz/FuzzInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzzinput {

void ensureGuiApplication()
{
    // All static because QGuiApplication refers to argc and argv for its whole life.
    static int argc = 3;
    static char name[] = "fuzz";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = { name, platformOption, platform, nullptr };
    static QGuiApplication app(argc, argv);
}

std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    QFile file(dir.filePath(QString::fromStdString(name)));
    // Truncating keeps the tail of a longer earlier input out of this one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return dir.path().toStdString();
}

} // namespace fuzzinput
