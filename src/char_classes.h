// The character classes that reading uses: white space and decimal digits as the C locale has
// them, for a byte as a char or as the int that TextInput::get_char returns (whose end of input,
// -1, is neither).
#pragma once

constexpr bool is_space(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
constexpr bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }
