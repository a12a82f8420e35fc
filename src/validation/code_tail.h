// code_tail.h: the arithmetic of the validation code's 40-character tail.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tail {

// Work(0) is never used; Work(1) to Work(40) become the tail's characters.
using Work = std::array<double, 41>;

// The prefix's characters as Windows-1252 codes, from UTF-8; what that code page lacks is '?'.
std::string toAnsi(const std::string& utf8);
// Upper-casing within Windows-1252.
unsigned char ansiUpper(unsigned char code);

// Steps 1 and 2: the codes of the prefix (already in Windows-1252), with the separators replaced.
Work fromPrefix(const std::string& ansiPrefix);
// R from a uniform draw u in [0, 1).
std::uint8_t drawR(double u);
// Steps 4 to 14: R mixed in, the chains, and every element reduced to a digit or a capital.
void mix(Work& work, std::uint8_t r);
// Step 15; pump runs at every comparison, where other handlers may run.
void deduplicate(Work& work, const std::function<void()>& pump);
// Steps 16 and 17: R's digits planted, and the tail as text.
std::string plant(Work work, std::uint8_t r);

}  // namespace tail
