#pragma once

#include <memory>
#include <vector>

#include "app/Screen.h"
#include "programme/SessionEntry.h"

class DragTapGuard;
class ProgrammeRow;
class TouchList;

// Screen 8, the session list of the chosen day and hall, in a TouchList; a tap on a session
// lists its talks.
class SubTopic : public Screen {
public:
    SubTopic();
    ~SubTopic() override;
    void build() override;

private:
    void addcomponent();
    void onClickDetails(const ProgrammeRow& row);

    std::vector<SessionEntry> sessions_;
    std::shared_ptr<TouchList> list_;
    std::unique_ptr<DragTapGuard> guard_;
};
