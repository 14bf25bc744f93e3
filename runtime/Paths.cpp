/*
 * Looks for shipped files relative to the folder above the binary's own, and returns the caller's
 * fallback when nothing exists there.
 */
#include "runtime/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rt {

namespace {

// The folder the running binary lies in.
QString binaryDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Works before the application object exists: the link is resolved and its last part dropped,
    // so /opt/x/bin/app gives /opt/x/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

std::string Paths::installed(const std::string& installed, const std::string& fallback)
{
    const QString candidate = QDir::cleanPath(binaryDir() + QStringLiteral("/../") + QString::fromStdString(installed));
    if (QFileInfo::exists(candidate))
        return candidate.toStdString();
    return fallback;
}

const std::string& Paths::assets()
{
    // Looked up once, on the first call.
    static const std::string folder = installed("share/conference-app/assets", CONF_ASSETS_DIR);
    return folder;
}

} // namespace rt
