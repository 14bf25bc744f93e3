#pragma once

#include <memory>
#include <vector>

#include "host/Screen.h"
#include "model/SessionEntry.h"

class RowList;
class ListRow;

// Screen 8, the session list of the chosen day and hall, in a TouchList; a tap on a session
// lists its talks.
class SubTopic : public Screen {
public:
    SubTopic();
    ~SubTopic() override;
    void build() override;

private:
    void addcomponent();
    void onClickDetails(const ListRow& row);

    std::vector<SessionEntry> sessions_;
    std::unique_ptr<RowList> rows_;
};
