#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <string>
#include <vector>

// An HTTP endpoint on loopback that holds every request until the test answers it: a page
// that is on its way for as long as the test wants, so that "before the page has loaded"
// is a state the test controls rather than a race.
class HeldPage {
public:
    HeldPage();
    ~HeldPage();

    [[nodiscard]] bool start();
    // "http://127.0.0.1:PORT/"
    [[nodiscard]] std::string baseUrl() const;
    // Whether a request line that contains the text has arrived ("GET /map/x.html").
    [[nodiscard]] bool hasRequest(const std::string& text) const;
    // Answers every held request for that path with the page, under that HTTP status, and
    // closes the connections.
    void answer(const std::string& path, const std::string& html, int status = 200);

private:
    struct Held {
        QTcpSocket* socket;
        std::string requestLine;
    };
    void read(QTcpSocket* socket);

    QTcpServer server_;
    std::vector<Held> held_;
};
