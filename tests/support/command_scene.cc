/*
 * Runs command lines through an in-process interpreter against a test directory tree and compares
 * output, errors and the resulting files with what a case expects. A scene keeps its tree and
 * streams from one run to the next, while the interpreter and its input are rebuilt by each run.
 * The table runner builds a scene per case, so changes made by one command can't affect the next
 * case.
 */
#include "tests/support/command_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace test_support {
namespace {

// The lines of `text` in order of their bytes; a last line without its CR LF is marked.
std::vector<std::string> sorted_lines(const std::string& text) {
  // "B\r\nA\r\nC" yields "A", "B", "C (no line end)", so a lost final CR LF still fails a
  // comparison that ignores order.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + " (no line end)");
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

// The name site.nfo recurs in three letter cases, read-only under TOOLS; EMPTY and NEWDIR get no
// entries.
void lay_out_file_tree(const TestTree& tree) {
  tree.make_dir("tree");
  tree.make_file("tree/a.txt", "A");
  tree.make_file("tree/b.txt", "B");
  tree.make_file("tree/c.doc", "C");
  tree.make_file("tree/ro.txt", "R");
  tree.make_read_only("tree/ro.txt");
  tree.make_link("tree/link.txt", "a.txt");
  tree.make_fifo("tree/pipe.txt");
  tree.make_fifo("tree/PIPE");
  tree.make_dir("tree/SUB");
  tree.make_file("tree/SUB/x.txt", "X");
  tree.make_dir("tree/EMPTY");
  tree.make_file("tree/site.nfo", "info");
  tree.make_link("tree/link.nfo", "site.nfo");
  tree.make_dir("tree/GAMES");
  tree.make_file("tree/GAMES/Site.nfo", "old");
  tree.make_dir("tree/GAMES/SUB");
  tree.make_dir("tree/TOOLS");
  tree.make_file("tree/TOOLS/SITE.NFO", "old");
  tree.make_read_only("tree/TOOLS/SITE.NFO");
  tree.make_dir("tree/NEWDIR");
}

interpreter::Interpreter& CommandScene::run(const std::vector<std::string>& lines,
                                            const std::string& input,
                                            const interpreter::Surroundings& surroundings,
                                            std::string_view start) {
  // The interpreter is given a pointer into input_, so the old one goes before its input is
  // replaced. References returned by earlier runs dangle from here on.
  interpreter_.reset();
  input_.emplace(input);
  interpreter_.emplace(tree.dos_dir(start), &streams, &*input_, surroundings);
  for (const std::string& line : lines) interpreter_->run(line);
  return *interpreter_;
}

void CommandScene::expect_entries(const std::vector<EntryCheck>& checks) const {
  for (const EntryCheck& check : checks) {
    SCOPED_TRACE(check.rel);
    // A check without contents demands that the entry be absent.
    EXPECT_EQ(tree.exists(check.rel), check.contents.has_value());
    // Directories and pipes are checked for existence only; a link to a regular file passes this
    // test and is read through.
    if (check.contents && std::filesystem::is_regular_file(tree.host(check.rel))) {
      EXPECT_EQ(tree.read(check.rel), *check.contents);
    }
  }
}

void run_command_cases(const std::vector<CommandCase>& cases, LineOrder order,
                       const TreeLayout& layout) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line + " [" + c.input + "]");
    CommandScene scene(layout);
    scene.run({c.line}, c.input, c.surroundings);
    // kAny relaxes the order of standard output alone; error text must match exactly.
    if (order == LineOrder::kAny) {
      EXPECT_EQ(sorted_lines(scene.streams.out), sorted_lines(c.out));
    } else {
      EXPECT_EQ(scene.streams.out, c.out);
    }
    EXPECT_EQ(scene.streams.err, c.err);
    scene.expect_entries(c.checks);
  }
}

}  // namespace test_support
