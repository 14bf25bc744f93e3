#pragma once

#include <memory>
#include <vector>

#include "host/Screen.h"
#include "model/HallEntry.h"

class ListRow;
class RowList;

// Screen 7, the hall list of the chosen day; a tap on a hall lists its sessions.
class MainTopic : public Screen {
public:
    MainTopic();
    ~MainTopic() override;
    void build() override;

private:
    void onClick(const ListRow& row);

    std::vector<HallEntry> halls_;
    std::unique_ptr<RowList> rows_;
};
