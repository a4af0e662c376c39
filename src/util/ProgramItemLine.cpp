/*
 * Cuts a program item line into trimmed fields, keeping their quotes because
 * SplitProgramAndArguments finds the program path in a field by them, and turns a description into
 * the file name of its shortcut.
 */
#include "util/ProgramItemLine.h"

#include "util/OrvoStringUtil.h"

namespace orvo {

std::vector<std::string> SplitItemFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t fieldStart = 0;
    bool insideQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') insideQuotes = !insideQuotes;
        if (line[i] != ',' || insideQuotes) continue;
        fields.push_back(Trim(std::string_view(line).substr(fieldStart, i - fieldStart)));
        fieldStart = i + 1;
    }
    // A line that ends with a field-ending comma adds no empty last field.
    if (fieldStart < line.size() || fieldStart == 0) {
        // An empty line comes here too, through fieldStart == 0, so the result holds at least one
        // field.
        fields.push_back(Trim(std::string_view(line).substr(fieldStart)));
    }
    return fields;
}

void SplitProgramAndArguments(const std::string& field, std::vector<std::string>& list) {
    list.clear();
    const std::string text = Trim(field);
    const auto opening = text.find('"');
    if (opening == std::string::npos) return;
    const auto closing = text.find('"', opening + 1);
    if (closing == std::string::npos) return;
    list.push_back(Trim(std::string_view(text).substr(opening + 1, closing - opening - 1)));
    list.push_back(Trim(std::string_view(text).substr(closing + 1)));
}

std::string ShortcutFileName(const std::string& description) {
    const auto separator = description.find_last_of("\\:");
    std::string name = separator == std::string::npos ? description : description.substr(separator + 1);
    // The period is sought after the cut, so one in the part before does not count: "A.B\Tool"
    // gives "Tool.lnk", while "Version 1.5" gives "Version 1.lnk".
    const auto period = name.find_last_of('.');
    if (period != std::string::npos) name.resize(period);
    return name + ".lnk";
}

}  // namespace orvo
