#include "platform/dos/dir_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/dos/dos_name.h"

namespace platform {
namespace {

// Who keeps a real 8.3 name that several host names fold to: the upper-case spelling, then the
// lower-case one, then the others in byte order.
int spelling_rank(const std::string& host_name, const std::string& upper) {
  if (host_name == upper) return 0;
  return host_name == to_lower(host_name) ? 1 : 2;
}

// Gives the real 8.3 names to their owners among the entries without a name yet; returns the
// entries left for aliases. A real name already taken goes to none of its spellings.
std::vector<std::size_t> assign_real_names(const std::vector<std::string>& hosts,
                                           std::vector<std::string>* dos_names,
                                           std::unordered_set<std::string>* taken) {
  struct Candidate {
    std::string upper;
    int rank;
    std::size_t index;
  };
  std::vector<Candidate> real;
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (!(*dos_names)[i].empty()) continue;
    if (!is_valid_dos_name(hosts[i])) {
      rest.push_back(i);
      continue;
    }
    std::string upper = to_upper(hosts[i]);
    const int rank = spelling_rank(hosts[i], upper);
    real.push_back({std::move(upper), rank, i});
  }
  std::sort(real.begin(), real.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.upper != b.upper) return a.upper < b.upper;
    if (a.rank != b.rank) return a.rank < b.rank;
    return hosts[a.index] < hosts[b.index];
  });
  for (std::size_t k = 0; k < real.size(); ++k) {
    if ((k > 0 && real[k - 1].upper == real[k].upper) || taken->contains(real[k].upper)) {
      rest.push_back(real[k].index);
      continue;
    }
    (*dos_names)[real[k].index] = real[k].upper;
    taken->insert(real[k].upper);
  }
  return rest;
}

// Aliases go out in byte order of host names after every real name is placed, so a clash bumps
// the alias, never a real name. A stem that met a clash remembers its next tail, which keeps
// clash handling linear however many names share it; the tails below it are all taken, and
// stay taken. A stem whose first alias was free is remembered by that alias alone, in `taken`,
// so that a directory of long names, nearly each with a stem of its own, holds no table of
// stems beside its names.
void assign_aliases(const std::vector<std::string>& hosts, std::vector<std::size_t> pending,
                    std::vector<std::string>* dos_names, std::unordered_set<std::string>* taken) {
  std::sort(pending.begin(), pending.end(),
            [&](std::size_t a, std::size_t b) { return hosts[a] < hosts[b]; });
  std::unordered_map<std::string, int> next_tail;
  for (std::size_t i : pending) {
    std::string stem = dos_alias(hosts[i], 1);
    const auto known = next_tail.find(stem);
    int tail = known == next_tail.end() ? 1 : known->second;
    std::string name = tail == 1 ? stem : dos_alias(hosts[i], tail);
    while (!taken->insert(name).second) name = dos_alias(hosts[i], ++tail);
    if (known != next_tail.end()) {
      known->second = tail + 1;
    } else if (tail != 1) {
      next_tail.emplace(std::move(stem), tail + 1);
    }
    (*dos_names)[i] = std::move(name);
  }
}

}  // namespace

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names,
                                          const std::vector<std::string>& pinned) {
  std::vector<std::string> dos_names(host_names.size());
  std::unordered_set<std::string> taken;
  // Every entry takes one name: sized once, the set never holds two bucket arrays at a time.
  taken.reserve(host_names.size());
  for (std::size_t i = 0; i < pinned.size() && i < host_names.size(); ++i) {
    if (!pinned[i].empty() && taken.insert(pinned[i]).second) dos_names[i] = pinned[i];
  }
  assign_aliases(host_names, assign_real_names(host_names, &dos_names, &taken), &dos_names, &taken);
  return dos_names;
}

// An alias is its front (the first character and hash digits, cut short by a long tail), "~",
// the tail and the extension. The entries that can produce it are the ones whose alias at tail 1
// has a front that begins with it and the same extension; their tails run into one another only
// through names of that front. A real name of that form takes such a name first, and whether a
// spelling owns its real name or is left for an alias depends on its other spellings.
std::vector<std::size_t> rivals_for_alias(const std::vector<std::string>& host_names,
                                          std::string_view alias) {
  std::string_view front, ext;
  split_dos_name(alias, &front, &ext);
  front = front.substr(0, front.rfind('~'));
  const auto same_form = [&](std::string_view dos_name) {
    std::string_view base, other_ext;
    split_dos_name(dos_name, &base, &other_ext);
    return base.starts_with(front) && other_ext == ext;
  };
  std::vector<bool> rival(host_names.size(), false);
  std::unordered_set<std::string> spellings;  // real names whose every spelling is a rival
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    const bool real = is_valid_dos_name(host_names[i]);
    if (same_form(dos_alias(host_names[i], 1)) || (real && same_form(to_upper(host_names[i])))) {
      rival[i] = true;
      if (real) spellings.insert(to_upper(host_names[i]));
    }
  }
  std::vector<std::size_t> rivals;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    if (rival[i] ||
        (is_valid_dos_name(host_names[i]) && spellings.contains(to_upper(host_names[i])))) {
      rivals.push_back(i);
    }
  }
  return rivals;
}

// Every alias ends its base in "~" and a number.
bool could_be_alias(std::string_view dos_name) {
  const std::string_view base = dos_name.substr(0, dos_name.find('.'));
  const std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == base.size()) return false;
  return std::all_of(base.begin() + tilde + 1, base.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string dos_name_unlisted(const std::string& host_name,
                              const std::vector<std::string>& others) {
  std::vector<std::string> names = {host_name};
  names.insert(names.end(), others.begin(), others.end());
  return assign_dos_names(names).front();
}

bool folds_to(std::string_view host_name, std::string_view upper) {
  return host_name.size() == upper.size() && to_upper(host_name) == upper;
}

}  // namespace platform
