#pragma once

#include <memory>
#include <vector>

#include "host/Screen.h"
#include "model/DetailEntry.h"

class RowList;
class ListRow;

// Screen 9, the talks of the chosen session, in a TouchList; a tap on a talk shows it in full.
class TopicDetails : public Screen {
public:
    TopicDetails();
    ~TopicDetails() override;
    void build() override;

private:
    void addcomponent();
    void onClickDetails(const ListRow& row);

    std::vector<DetailEntry> talks_;
    std::unique_ptr<RowList> rows_;
};
