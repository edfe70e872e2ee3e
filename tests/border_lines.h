// Lines on either side of the tidy shape that most log lines have (three unsigned numbers and
// a verdict, one space apart, then "\n" or "\r\n"): the readers' fast paths must read each as
// the general parser does. Shared by the reader's tests and the vector reader's.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string>& tidy_border_lines() {
  static const std::vector<std::string> lines = {
      "1 2 3 C",
      "1 2 3 C\r",
      "1 2 3 C\r\r",  // a CR that is not part of the line ending: the line goes on after it
      "1 2 3 C\r\r\r",
      "1 2 3 C\rX",
      "1 2 3\r",
      "1 2 3 \r\r",
      "100 9 300 I",
      "007 09 000 E",
      "123456789 1 999999999 C",
      "1 1 1234567890 C",
      "1 1 4294967297 C",
      "1 1 99999999999999999999 C",
      "1 2 3 CX",
      "1 2 3 C ",
      "1 2 3C",
      "1 2 3\tC",
      "1  2 3 C",
      " 1 2 3 C",
      "+1 2 3 C",
      "1 2 -3 C",
      "1 2 3 ",
      "1 2 3 \r",
      "1 2 3",
      "1 2",
      std::string("1 2 3 \0", 7),
      "1 2 3 \x80",
      "1 2 3 \v",
      "1 2 3  ",  // the verdict a space, right where a verdict stands
      "1 2 3  \r",
      "1 2 3 \t",
      "1 2 3 \f\r",
      "0 1 1 C",
      "101 1 1 C",
      "1 10 1 C",
      "12345678 1 1 C",
      "1 12345678 1 C",
      "1 1 12345678 C",
      "1 1 99999999 C",
      "123456789 1 1 C",
      "1 123456789 1 C",
      "1 1 123456789 C",
      "1234567890 1 1 C",  // ten digits, though the value is small: not tidy
      "1 0000000001 1 C",
      "1 1 0000000001 C",
      "12 3 45 X",
      " 12 34 C",  // three spaces, but the first field is empty
      "12  34 C",  // ... the second
      "12 34  C",  // ... the third
      "C\r",
      "12 C\r",
      "",
      "\r",
      std::string("1 2\0 3 C", 8),
      "1 2 3 \xff",
      "1\x80 2 3 C",
      "1 2 3 \x7f",
      "0 0 0 0",
      "9 9 9 9",
      "1 2 3 4 5",
      "1 2 3 C 5",
  };
  return lines;
}
