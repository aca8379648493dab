// What the filters (FIND, MORE, SORT) share: where their text comes from. Each reads a file or
// its standard input (the output of the command before a "|", a "<" file, or what is typed, up
// to a line holding Ctrl-Z) and writes what it makes of it to standard output.
#pragma once

#include <memory>
#include <string_view>

#include "interpreter/builtin/builtin.h"
#include "interpreter/builtin/streams.h"

namespace interpreter {

// The input a filter reads: the file `name`, a block at a time, or standard input when there
// is no name; `file` keeps the file's input while it is read. Null, with the complaint on
// standard error, when the file can't be read.
Input* filter_input(std::string_view name, Session* session, std::unique_ptr<Input>* file,
                    CommandOutput* output);

}  // namespace interpreter
