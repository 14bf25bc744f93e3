#pragma once

#include <vector>

#include "host/Screen.h"
#include "model/HallEntry.h"

class ProgrammeRow;

// Screen 7, the hall list of the chosen day; a tap on a hall lists its sessions.
class MainTopic : public Screen {
public:
    MainTopic();
    void build() override;

private:
    void onClick(const ProgrammeRow& row);

    std::vector<HallEntry> halls_;
};
