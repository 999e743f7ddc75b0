#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Operation.h"

namespace fpw {

// The operations of a run are written in one of two ways (--ops, and the manifest):
//   a set of characters, as "+-*/" or "++*": each of + - * / stands for itself (repeats
//     weight it), any other character for +;
//   a comma list of names or symbols, as "sqrt,fma,+" (repeats weight them too), or one
//     name alone, as "sqrt".
// A list of + - * / alone is written as their set of characters, so that it draws the same
// cases as the set always has.
//   "add,*" -> "+*"      "sqrt,+,sqrt" -> "sqrt,+,sqrt"      "+-" -> "+-"
// Nothing, with `error` set, for an empty text or a list item that is no operation.
std::optional<std::string> NormalOperationList(std::string_view text, std::string& error);

// Whether `ops`, as NormalOperationList writes it, names operations rather than being a
// set of characters.
bool IsNamedOperationList(std::string_view ops);

// The operations of `ops` as NormalOperationList writes it, in order, repeats kept.
//   "+x" -> add, add      "sqrt,fma" -> sqrt, fma
std::vector<Operation> OperationsOf(std::string_view ops);

}  // namespace fpw
