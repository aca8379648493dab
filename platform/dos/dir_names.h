// The DOS names of one directory's entries: who keeps a real 8.3 name when several host names
// fold to it, and the aliases of the others, with their clashes settled. They follow from the
// host names alone, so a lookup needs to look at no entry but the one it finds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The DOS names of a directory's entries, the i-th for the i-th host name. An entry with a
// name in `pinned` (the i-th for the i-th, "" for none) keeps that name, which then no other
// entry gets; the others get theirs by the rules above.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names,
                                          const std::vector<std::string>& pinned = {});

// The entries among `host_names` that decide who holds the alias `alias` (upper case): those
// whose alias can be it, every real 8.3 name spelled in its form, and all other spellings of
// those. assign_dos_names over these alone gives `alias` to the entry it gives it to over the
// whole directory. Indexes in the order of `host_names`.
std::vector<std::size_t> rivals_for_alias(const std::vector<std::string>& host_names,
                                          std::string_view alias);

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
