#include "script/UnattendedControls.h"

#include "script/OrvoScript3.h"

namespace orvo {

int UnattendedMemo::LineCount() const { return static_cast<int>(lines_.size()); }

std::string UnattendedMemo::Line(int index) const {
    return index >= 0 && index < LineCount() ? lines_[static_cast<std::size_t>(index)] : std::string{};
}

// An index outside the lines changes nothing, as in a window's memo.
void UnattendedMemo::InsertLine(int index, const std::string& line) {
    // An index equal to the line count is allowed and appends; deleting at that index does
    // nothing.
    if (index >= 0 && index <= LineCount()) lines_.insert(lines_.begin() + index, line);
}

void UnattendedMemo::DeleteLine(int index) {
    if (index >= 0 && index < LineCount()) lines_.erase(lines_.begin() + index);
}

void UnattendedControls::BindTo(TOrvoScript& script) {
    // These are addresses of members, so this object must outlive the script's use of them.
    script.BindControls(&openingMemo_, &messageMemo_, &promptLabel_, &titleLabel_, &editBox_, &nextButton_,
                        &quitButton_, &moreButton_, &openingButton_);
}

}  // namespace orvo
