#include "platform/dir_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/dos_name.h"

namespace platform {
namespace {

// Who keeps a real 8.3 name that several host names fold to: the upper-case spelling, then the
// lower-case one, then the others in byte order.
int spelling_rank(const std::string& host_name, const std::string& upper) {
  if (host_name == upper) return 0;
  return host_name == to_lower(host_name) ? 1 : 2;
}

// Gives the real 8.3 names to their owners; returns the entries left for aliases.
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
    if (k > 0 && real[k - 1].upper == real[k].upper) {
      rest.push_back(real[k].index);
      continue;
    }
    (*dos_names)[real[k].index] = real[k].upper;
    taken->insert(real[k].upper);
  }
  return rest;
}

// Aliases go out in byte order of host names after every real name is placed, so a clash bumps
// the alias, never a real name. Each alias stem remembers its next tail, which keeps clash
// handling linear however many names share a stem.
void assign_aliases(const std::vector<std::string>& hosts, std::vector<std::size_t> pending,
                    std::vector<std::string>* dos_names, std::unordered_set<std::string>* taken) {
  std::sort(pending.begin(), pending.end(),
            [&](std::size_t a, std::size_t b) { return hosts[a] < hosts[b]; });
  std::unordered_map<std::string, int> next_tail;
  for (std::size_t i : pending) {
    std::string name = dos_alias(hosts[i], 1);
    int& tail = next_tail.try_emplace(name, 1).first->second;
    if (tail != 1) name = dos_alias(hosts[i], tail);
    while (!taken->insert(name).second) name = dos_alias(hosts[i], ++tail);
    ++tail;
    (*dos_names)[i] = std::move(name);
  }
}

}  // namespace

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
  std::vector<std::string> dos_names(host_names.size());
  std::unordered_set<std::string> taken;
  assign_aliases(host_names, assign_real_names(host_names, &dos_names, &taken), &dos_names, &taken);
  return dos_names;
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
