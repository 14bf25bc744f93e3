#include "platform/XmlNode.h"

namespace platform {

namespace {

void takeElements(std::vector<XmlNode::Content>& content, std::vector<std::shared_ptr<const XmlNode>>& into)
{
    for (auto& c : content)
        if (c.element)
            into.push_back(std::move(c.element));
    content.clear();
}

} // namespace

XmlNode::~XmlNode()
{
    std::vector<std::shared_ptr<const XmlNode>> pending;
    takeElements(content, pending);
    while (!pending.empty()) {
        std::shared_ptr<const XmlNode> node = std::move(pending.back());
        pending.pop_back();
        // The last holder empties the node before it goes, so its own destructor finds no
        // children; a node still held elsewhere is freed by that holder in the same way.
        // Nodes are made mutable (make_shared<XmlNode>) and only handed out as const.
        if (node.use_count() == 1)
            takeElements(const_cast<XmlNode&>(*node).content, pending);
    }
}

} // namespace platform
