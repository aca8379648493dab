// The interpreter's command tests: a scratch tree, an interpreter run in it with its text kept,
// and the runner of a table of command lines, each case in a fresh tree.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/builtin.h"
#include "interpreter/interpreter.h"
#include "tests/support/cwd_guard.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace test_support {

// Lays out a scene's tree.
using TreeLayout = std::function<void(const TestTree&)>;

// The tree most command tests share:
//   tree/ a.txt "A", b.txt "B", c.doc "C", ro.txt "R" (read-only), link.txt -> a.txt,
//         pipe.txt and PIPE (FIFOs: system entries, listed as files but never opened or
//         changed), SUB/ (x.txt "X"), EMPTY/,
//         site.nfo "info", link.nfo -> site.nfo, GAMES/ (Site.nfo "old", a host spelling
//         that is not the DOS name; SUB/), TOOLS/ (SITE.NFO "old", read-only), NEWDIR/
void lay_out_file_tree(const TestTree& tree);

// The entry `rel` of the tree holds `contents`; nullopt: there is no such entry. Of an entry
// that is not a regular file (or a link to one), only its being there is checked.
struct EntryCheck {
  std::string rel;
  std::optional<std::string> contents;
};

// A command line run from "tree", and what it writes and leaves.
struct CommandCase {
  std::string line;
  std::string out;
  std::string err = "";
  std::vector<EntryCheck> checks = {};
  std::string input = "";  // the interpreter's own standard input
  interpreter::Surroundings surroundings = {};
};

class CommandScene {
 public:
  explicit CommandScene(const TreeLayout& layout = lay_out_file_tree) { layout(tree); }

  // Runs `lines` one after the other in a new interpreter started in the tree's directory
  // `start`, with `input` as its standard input; the text goes to `streams`.
  interpreter::Interpreter& run(const std::vector<std::string>& lines,
                                const std::string& input = "",
                                const interpreter::Surroundings& surroundings = {},
                                std::string_view start = "tree");
  // Each check holds.
  void expect_entries(const std::vector<EntryCheck>& checks) const;

  TestTree tree;
  interpreter::RecordingStreams streams;

 private:
  std::optional<interpreter::ScriptedInput> input_;
  std::optional<interpreter::Interpreter> interpreter_;
  CwdGuard cwd_guard_;  // restored before the tree goes
};

// How a case's standard output is compared: as written, or line by line in any order (when
// the host's directory order decides it).
enum class LineOrder { kAsWritten, kAny };

// Runs each case in a fresh scene of `layout` and checks its output, its errors and its
// entries.
void run_command_cases(const std::vector<CommandCase>& cases, LineOrder order,
                       const TreeLayout& layout = lay_out_file_tree);

}  // namespace test_support
