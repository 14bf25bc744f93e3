#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// A symbol or a named child that the code asks for and the layout does not have.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace rt
