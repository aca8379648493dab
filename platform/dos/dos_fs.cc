/*
 * Builds, takes apart and compares directories that carry a DOS and a host path at once, and
 * parses DOS paths as text. parent_of and child_dir move both paths by one component together, and
 * child_name accepts a directory only when both agree. split_drive and child_name return views
 * into their arguments, which must outlive the result, while parse_typed_path returns strings of
 * its own.
 */
#include "platform/dos/dos_fs.h"

#include <algorithm>

#include "platform/dos/dos_name.h"

namespace platform {

// A birth of 0 matches any other, so the relation isn't transitive: births 5 and 7 each match 0
// but not each other.
bool same_entry(const EntryIdentity& a, const EntryIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.type == b.type &&
         (a.birth == 0 || b.birth == 0 || a.birth == b.birth);
}

DosDir root_dir() {
  return DosDir{"C:\\", "/"};
}

DosDir parent_of(const DosDir& dir) {
  if (dir.is_root()) return root_dir();
  DosDir parent;
  parent.dos = dir.dos.substr(0, dir.dos.rfind('\\'));
  // Cutting "C:\TMP" at its last "\" leaves "C:", which is no rooted path, so the root gets its
  // "\" back.
  if (parent.dos.size() <= 2) parent.dos = "C:\\";
  const std::size_t host_sep = dir.host.rfind('/');
  parent.host = host_sep == 0 || host_sep == std::string::npos ? "/" : dir.host.substr(0, host_sep);
  return parent;
}

DosDir child_dir(const DosDir& dir, std::string_view dos_name, std::string_view host_name) {
  std::string dos = dir.dos;
  if (dos.empty() || dos.back() != '\\') dos += '\\';
  dos += dos_name;
  return DosDir{std::move(dos), join_host(dir.host, host_name)};
}

bool same_path(const DosDir& a, const DosDir& b) {
  return a.host == b.host && a.dos == b.dos;
}

std::string_view child_name(const DosDir& dir, const DosDir& parent) {
  // The prefix ends in "/", so "/tmpx" isn't taken for a child of "/tmp".
  const std::string host_prefix = join_host(parent.host, "");
  const std::string dos_prefix = parent.dos.ends_with('\\') ? parent.dos : parent.dos + '\\';
  if (!dir.host.starts_with(host_prefix) || !dir.dos.starts_with(dos_prefix)) return {};
  const std::string_view name = std::string_view(dir.host).substr(host_prefix.size());
  const std::string_view dos_name = std::string_view(dir.dos).substr(dos_prefix.size());
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      dos_name.empty() || dos_name.find('\\') != std::string_view::npos) {
    return {};
  }
  return name;
}

bool is_child_of(const DosDir& dir, const DosDir& parent, std::string_view dos_name) {
  // The second comparison covers the DOS path alone, so child_name has to match the host path
  // first.
  return !child_name(dir, parent).empty() &&
         dir.dos == child_dir(parent, to_upper(trim_trailing_blanks(dos_name)), "").dos;
}

std::string join_host(const std::string& dir, std::string_view host_name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += host_name;
  return path;
}

DrivePath split_drive(std::string_view dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':')
    return {dos_path.substr(0, 2), dos_path.substr(2)};
  return {{}, dos_path};
}

bool is_rooted(std::string_view dos_path) {
  return split_drive(dos_path).rest.starts_with('\\');
}

PathParts split_last_part(std::string_view dos_path) {
  const std::string_view path = trim_trailing_blanks(dos_path);
  const std::size_t slash = path.rfind('\\');
  const std::size_t start =
      slash != std::string_view::npos ? slash + 1 : split_drive(path).drive.size();
  return {path.substr(0, start), path.substr(start)};
}

namespace {

// Splits at every "\", quoted or not; the first part may still hold the drive.
std::vector<TypedPart> split_typed_parts(std::string_view dos_path) {
  std::vector<TypedPart> parts(1);
  bool inside = false;
  std::size_t kept = 0;  // the length of the current name that stays whatever blanks follow
  for (const char c : dos_path) {
    TypedPart& part = parts.back();
    if (c == '"') {
      inside = !inside;
      part.quoted = true;
    } else if (c == '\\') {
      // With "My Dir " in quotes and one more blank after them, kept is 7 and the trimmed length
      // 6, so 7 characters stay. A name of unquoted blanks becomes empty, since npos + 1 is 0.
      part.name.resize(std::max(kept, part.name.find_last_not_of(' ') + 1));
      parts.emplace_back();
      // A stale count would make resize pad a shorter next name with null characters. The quote
      // state does carry over, as an open quote runs on across "\".
      kept = 0;
    } else {
      part.name += c;
      if (inside) {
        kept = part.name.size();
        part.quoted = true;
      }
    }
  }
  TypedPart& last = parts.back();
  last.name.resize(std::max(kept, last.name.find_last_not_of(' ') + 1));
  return parts;
}

}  // namespace

TypedPath parse_typed_path(std::string_view dos_path) {
  std::vector<TypedPart> parts = split_typed_parts(dos_path);
  TypedPath path;
  std::string& first = parts.front().name;
  if (first.size() >= 2 && first[1] == ':') {
    path.drive = first.substr(0, 2);
    first.erase(0, 2);
  }
  // Must come after the drive is cut off and before the loop moves the parts away: "C:\A" is now
  // "" and "A", hence rooted, while "C:" alone is a single part and isn't.
  path.rooted = parts.size() > 1 && first.empty();
  for (TypedPart& part : parts) {
    if (!part.name.empty()) path.parts.push_back(std::move(part));
  }
  return path;
}

std::string unquoted(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != '"') plain += c;
  }
  return plain;
}

// An empty drive gives false, so a caller has to handle a path without one itself.
bool is_host_drive(std::string_view drive) {
  return drive == "C:" || drive == "c:";
}

}  // namespace platform
