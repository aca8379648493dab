#include "platform/dos/dos_name.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/stable_hash.h"

namespace platform {

namespace {

constexpr std::string_view kSpecialNameChars = "!#$%&'()-@^_`{}~";
constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtWidth = 3;

char upper_char(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower_char(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool all_name_chars(std::string_view part) {
  for (char c : part) {
    if (!is_dos_name_char(c)) return false;
  }
  return true;
}

// FNV-1a over the whole host name, its top seven bits xor-ed into the low 25: cheap, stable
// across runs and machines, and it spreads names that differ in one late character or only in case.
std::uint32_t name_hash(std::string_view host_name) {
  const std::uint32_t hash = stable_hash(host_name);
  return (hash >> 25) ^ (hash & 0x1FFFFFFu);
}

// Upper case, with every byte DOS does not accept (UTF-8 ones included) made "_".
std::string clean_part(std::string_view part, std::size_t limit) {
  std::string out;
  for (char c : part) {
    if (out.size() == limit) break;
    if (c == ' ' || c == '.') continue;
    const char up = upper_char(c);
    out += is_dos_name_char(up) ? up : '_';
  }
  return out;
}

// One part of a name against one part of a pattern, both laid out in fixed columns as DOS does:
// "*" fills the rest of the part with "?", and "?" also matches the blank past a short name.
bool matches_part(std::string_view name, std::string_view pattern, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char p = i < pattern.size() ? upper_char(pattern[i]) : ' ';
    if (p == '*') return true;
    const char n = i < name.size() ? upper_char(name[i]) : ' ';
    if (p != '?' && p != n) return false;
  }
  return true;
}

}  // namespace

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_char(c);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_char(c);
  return out;
}

std::string_view trim_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool is_dos_name_char(char c) {
  const char up = upper_char(c);
  if ((up >= 'A' && up <= 'Z') || (up >= '0' && up <= '9')) return true;
  return kSpecialNameChars.find(up) != std::string_view::npos;
}

bool is_valid_dos_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > kBaseWidth || !all_name_chars(base)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= kExtWidth && all_name_chars(ext);
}

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool is_host_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool is_valid_dos_pattern(std::string_view pattern) {
  if (pattern.empty() || pattern == "." || pattern.find('.') != pattern.rfind('.')) return false;
  return std::all_of(pattern.begin(), pattern.end(), [](char c) {
    return c == '.' || c == '*' || c == '?' || is_dos_name_char(c);
  });
}

// Form: the first character of the cleaned base ("_" when there is none), name_hash() as five
// base-32 digits (0-9 then A-V, most significant first), "~" and the tail; the tail eats into the
// front part when it has more than one digit, so the base stays at eight characters. The
// extension is the first three cleaned characters after the last dot. Cleaning drops blanks and
// leading dots, drops the other dots of the base, upper-cases and turns every other character DOS
// refuses into "_". A name that begins with "." always gets an extension, so that "*." never
// matches it: without another dot, what follows the leading dot is the extension (".gitkeep" ->
// "_XXXXX~1.GIT"); when the extension cleans to nothing, the name after its leading dots gives
// it, and "_" when that cleans to nothing too. With 25 bits of hash, n names sharing a first
// character clash in about n * (n - 1) / 2^26 pairs: 0.06 for 2,000 names, 13 for 30,000.
std::string dos_alias(std::string_view host_name, int tail) {
  std::string_view rest = host_name;
  while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  const bool leading_dot = rest.size() != host_name.size();
  const std::size_t dot = rest.rfind('.');
  std::string_view base = rest.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  if (leading_dot && dot == std::string_view::npos) {
    base = {};
    ext = rest;
  }

  std::string front = clean_part(base, 1);
  front.resize(1, '_');
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  const std::uint32_t hash = name_hash(host_name);
  for (int shift = 20; shift >= 0; shift -= 5) front += kDigits[(hash >> shift) & 0x1F];

  std::string number(1, '~');
  number += std::to_string(tail);
  std::string alias = front.substr(0, kBaseWidth - std::min(number.size(), kBaseWidth - 1));
  alias += number;
  std::string clean_ext = clean_part(ext, kExtWidth);
  if (leading_dot && clean_ext.empty()) clean_ext = clean_part(rest, kExtWidth);
  if (leading_dot && clean_ext.empty()) clean_ext.push_back('_');
  if (!clean_ext.empty()) alias += "." + clean_ext;
  return alias;
}

void split_dos_name(std::string_view dos_name, std::string_view* base, std::string_view* ext) {
  const std::size_t dot = dos_name.rfind('.');
  if (dos_name == "." || dos_name == ".." || dot == std::string_view::npos) {
    *base = dos_name;
    *ext = std::string_view();
    return;
  }
  *base = dos_name.substr(0, dot);
  *ext = dos_name.substr(dot + 1);
}

namespace {

// One part of rename_by_pattern(): `width` places, each from the pattern or the source.
std::string rename_part(std::string_view source, std::string_view pattern, std::size_t width) {
  std::string part;
  for (std::size_t i = 0, p = 0; i < width && p < pattern.size(); ++i) {
    const char c = pattern[p];
    if (c != '*') ++p;
    if (c == '*' || c == '?') {
      if (i < source.size()) part += source[i];
    } else {
      part += c;
    }
  }
  return to_upper(part);
}

// One part of rename_host_by_pattern(): every place the pattern has, "*" taking the rest.
std::string rename_host_part(std::string_view source, std::string_view pattern) {
  std::string part;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') return part + std::string(source.substr(std::min(i, source.size())));
    if (c != '?') {
      part += c;
    } else if (i < source.size()) {
      part += source[i];
    }
  }
  return part;
}

// A part of a pattern that matches every part of `width` characters: "?"s filling it, or "?"s
// up to a "*".
bool matches_every_part(std::string_view part, std::size_t width) {
  for (char c : part) {
    if (c == '*') return true;
    if (c != '?') return false;
  }
  return part.size() >= width;
}

}  // namespace

bool matches_every_name(std::string_view pattern) {
  const std::size_t dot = pattern.find('.');
  return matches_every_part(pattern.substr(0, dot), kBaseWidth) &&
         (dot == std::string_view::npos || matches_every_part(pattern.substr(dot + 1), kExtWidth));
}

std::string rename_by_pattern(std::string_view source, std::string_view pattern) {
  std::string_view source_base, source_ext;
  split_dos_name(source, &source_base, &source_ext);
  const std::size_t dot = pattern.find('.');
  std::string name = rename_part(source_base, pattern.substr(0, dot), kBaseWidth);
  if (dot == std::string_view::npos) return name;
  const std::string ext = rename_part(source_ext, pattern.substr(dot + 1), kExtWidth);
  if (!ext.empty()) name += "." + ext;
  return name;
}

std::string rename_host_by_pattern(std::string_view source, std::string_view pattern) {
  const std::size_t source_dot = source.rfind('.');
  const bool has_ext = source_dot != std::string_view::npos && source_dot > 0;
  const std::string_view source_base = has_ext ? source.substr(0, source_dot) : source;
  const std::string_view source_ext = has_ext ? source.substr(source_dot + 1) : std::string_view();
  const std::size_t dot = pattern.find('.');
  std::string name = rename_host_part(source_base, pattern.substr(0, dot));
  if (dot == std::string_view::npos) return name;
  const std::string ext = rename_host_part(source_ext, pattern.substr(dot + 1));
  if (!ext.empty()) name += "." + ext;
  return name;
}

// A pattern without a dot stands for its base with any extension, as "DIR GAMES" lists GAMES.*.
bool matches_pattern(std::string_view dos_name, std::string_view pattern) {
  std::string_view base, ext;
  split_dos_name(dos_name, &base, &ext);
  const std::size_t dot = pattern.rfind('.');
  const std::string_view base_pattern = pattern.substr(0, dot);
  const std::string_view ext_pattern =
      dot == std::string_view::npos ? std::string_view("*") : pattern.substr(dot + 1);
  return matches_part(base, base_pattern, kBaseWidth) && matches_part(ext, ext_pattern, kExtWidth);
}

}  // namespace platform
