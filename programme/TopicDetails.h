#pragma once

#include <memory>
#include <vector>

#include "app/Screen.h"
#include "programme/DetailEntry.h"

class DragTapGuard;
class ProgrammeRow;
class TouchList;

// Screen 9, the talks of the chosen session, in a TouchList; a tap on a talk shows it in full.
class TopicDetails : public Screen {
public:
    TopicDetails();
    ~TopicDetails() override;
    void build() override;

private:
    void addcomponent();
    void onClickDetails(const ProgrammeRow& row);

    std::vector<DetailEntry> talks_;
    std::shared_ptr<TouchList> list_;
    std::unique_ptr<DragTapGuard> guard_;
};
