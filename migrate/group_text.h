// The texts Program Manager gives over DDE: the list of its groups, and a
// group's reply (a group line, then one line per item), taken apart.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu_settings.h"

namespace vimbrel {

// The group names of the "GROUPS" reply, one per line, in order.
std::vector<std::string> read_group_names(std::string_view list_text);

// The item count of a group reply: the number behind the second comma of
// its group line (0 when there is none).
int group_item_count(std::string_view group_reply);

// The reply's item lines, as many as the item count says and as the reply
// holds, each without its line end.
std::vector<std::string_view> group_item_lines(std::string_view group_reply);

// The caption of an item line as a list shows it.
std::string list_caption(std::string_view item_line);

// One item of a group, cut to the sizes the settings take: the record of
// the icon it becomes.
using GroupItem = IconRecord;

// Whether a file exists: a command line whose whole text names one is all
// program, blanks and all.
using FileExists = std::function<bool(const std::string& path)>;

GroupItem parse_item_line(std::string_view item_line, const FileExists& exists);

}  // namespace vimbrel
