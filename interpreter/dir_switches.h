// The switches of DIR in their classic DOS form: /W, /B, /P, /L, /S, /A[[:]attributes] and
// /O[[:]order], each turned off again by "/-" and the letter (so that a switch preset in
// DIRCMD can be overridden). Pure functions on text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

// The attributes an entry shows under, as bits.
enum Attribute : unsigned {
  kDirectoryAttribute = 1,  // D
  kHiddenAttribute = 2,     // H: the host hides no entry, so /A:H lists nothing
  kSystemAttribute = 4,     // S: nor any system file (a device shows as a file), so /A:S too
  kReadOnlyAttribute = 8,   // R
  kArchiveAttribute = 16,   // A
};

// Which entries are listed. Without /A neither hidden nor system entries are; "/A" alone lists
// every entry; "/A:DH" those with all the letters, "/A:-D" those without the letter.
struct AttributeFilter {
  bool given = false;
  unsigned required = 0;
  unsigned refused = 0;

  bool admits(unsigned attributes) const;
};

enum class SortKey {
  kName,              // N: the name, then the extension
  kExtension,         // E: the extension, then the name
  kSize,              // S: smallest first
  kDate,              // D: oldest first
  kDirectoriesFirst,  // G
};

struct SortStep {
  SortKey key;
  bool reverse = false;  // "-" before the letter
};

struct DirOptions {
  bool wide = false;            // /W
  bool bare = false;            // /B
  bool pause = false;           // /P
  bool lower_case = false;      // /L
  bool subdirectories = false;  // /S
  AttributeFilter attributes;   // /A
  std::vector<SortStep> order;  // /O; empty: the host directory's order. "/O" alone is GN.
};

// Takes the switches of `args` into `options`, on top of what it holds already (switches
// read later win), and puts the other words in `parameters`. A switch may follow a word or
// another switch without a blank ("*.TXT/W/B"). False with *error set for an unknown switch
// ("Invalid switch - /X", as typed) or a letter /A or /O does not know ("Parameter format not
// correct - ", then the letters).
bool parse_dir_arguments(std::string_view args, DirOptions* options,
                         std::vector<std::string>* parameters, std::string* error);

}  // namespace interpreter
