/*
 * Reads the options, checks them, loads the data folder, starts listening and then runs the event
 * loop. A bad number ends the process with 2, a failed load or listen with 1, after a line on
 * standard error. The limits, data and log sink are in place before listen, so the first request
 * already meets them.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "server/ConferenceServer.h"

namespace {
void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe or file is buffered, so without the flush a reader could wait long for the
    // line.
    std::fflush(stdout);
}
} // namespace

// conference-server [--port N] [--data DIR]: serves on 127.0.0.1 and writes one line per
// request to standard output, after a first line naming the address it listens on.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Local conference server");
    parser.addHelpOption();
    parser.addOption({ "port", "Port on 127.0.0.1 (0: any free port).", "N", "8470" });
    // An installed server finds its sample data beside itself, a built one in the source tree.
    QString data = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/conference-app/server-data");
    // Settled before the option is added, since it becomes the default of --data.
    if (!QDir(data).exists())
        data = QStringLiteral(CONF_SERVER_DATA_DIR);
    parser.addOption({ "data", "Data folder.", "DIR", data });
    parser.addOption({ "max-connections", "Connections open at once (the longest waiting goes first).", "N", "512" });
    parser.addOption(
        { "idle-timeout", "Milliseconds a connection may wait for its next whole request.", "MS", "30000" });
    parser.process(app);

    bool ok = false;
    const uint port = parser.value("port").toUInt(&ok);
    // toUInt fails on "abc" and "-1"; 70000 parses and is caught by the range.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "conference-server: --port must be a number from 0 to 65535\n");
        return 2;
    }
    const int maxConnections = parser.value("max-connections").toInt(&ok);
    if (!ok || maxConnections < 1) {
        std::fprintf(stderr, "conference-server: --max-connections must be a number from 1\n");
        return 2;
    }
    const int idleTimeout = parser.value("idle-timeout").toInt(&ok);
    if (!ok || idleTimeout < 1) {
        std::fprintf(stderr, "conference-server: --idle-timeout must be a number of milliseconds from 1\n");
        return 2;
    }
    ConferenceServer server;
    server.setConnectionLimits(maxConnections, idleTimeout);
    QString error;
    if (!server.load(parser.value("data"), &error)) {
        std::fprintf(stderr, "conference-server: %s\n", qPrintable(error));
        return 1;
    }
    server.setLogSink(printLine);
    // The check above keeps the cast from cutting the port. With --port 0 the result is the port
    // really bound, which is why the line below prints it.
    const quint16 bound = server.listen(static_cast<quint16>(port));
    if (bound == 0) {
        std::fprintf(stderr, "conference-server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    printLine(QStringLiteral("listening on http://127.0.0.1:%1/").arg(bound));
    return app.exec();
}
