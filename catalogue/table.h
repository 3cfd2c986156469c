#pragma once
// The catalogue's table as a whole, for the tests that check every row:
// FindShape needs none of this.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::catalogue {

// The lookup key of a designation: blanks dropped, ASCII letters upper case,
// "*", "×" (UTF-8 C3 97) and Latin-1 D7 written "X", and each number with one
// decimal point written with a digit before the point and without zeros
// after its last figure ("HSS7.000X.500" is "HSS7X0.5").
// tools/make_catalogue.py makes the table's keys the same way.
std::string NormaliseDesignation(std::string_view designation);

// Every key of the table, in byte order, each once.
std::vector<std::string_view> CatalogueKeys();

// The number of shapes in the table (some have several keys).
std::size_t CatalogueShapeCount();

}  // namespace corvane::catalogue
