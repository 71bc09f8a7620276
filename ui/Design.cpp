/*
 * Finds a control's design by its name with a linear search of `Controls`; an unknown name throws
 * std::out_of_range, so a returned reference is to a row.
 */
#include "ui/Design.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace foldwright::ui {

const ControlDesign& Control(std::string_view name) {
    const auto found = std::find_if(std::begin(Controls), std::end(Controls),
                                    [name](const ControlDesign& c) { return c.name == name; });
    if (found == std::end(Controls)) {
        throw std::out_of_range("the design has no control " + std::string(name));
    }
    return *found;
}

}  // namespace foldwright::ui
