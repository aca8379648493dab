// The DOS names of one directory's entries: who keeps a real 8.3 name when several host names
// fold to it, and the aliases of the others, with their clashes settled. They follow from the
// host names alone, so a lookup needs to look at no entry but the one it finds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The DOS names of a directory's entries, the i-th for the i-th host name.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names);

// The DOS name of `host_name` in a directory whose names can't be read, among the spellings
// `others` that are known to be there: the alias it has when no other alias clashes with it,
// or its real 8.3 name when no other spelling holds that.
std::string dos_name_unlisted(const std::string& host_name, const std::vector<std::string>& others);

// Whether `dos_name` (upper case) has the form of an alias; a name without it is held, if at
// all, by a host name that folds to it.
bool could_be_alias(std::string_view dos_name);

// Whether the host name folds to the upper-case DOS name.
bool folds_to(std::string_view host_name, std::string_view upper);

}  // namespace platform
