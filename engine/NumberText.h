#pragma once
// Numbers for output read by programs (JSON, CSV): the shortest text that reads back to the very
// same value in the field's own precision, so a float field prints "0.1", not its double
// widening. Non-finite values print as "nan", "inf" and "-inf".

#include <string>

enum class tNonFinite {
  Bare,    // CSV
  Quoted,  // JSON has no literal for them: strings
};

void AppendNumber(std::string& text, double value, tNonFinite style);
void AppendNumber(std::string& text, float value, tNonFinite style);
void AppendNumber(std::string& text, long long value);
