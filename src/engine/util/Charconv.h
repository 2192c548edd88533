#pragma once

#include <charconv>

namespace engine {

// std::to_chars and std::from_chars for floating-point numbers, with the same results, also where the
// standard library lacks them (the browser toolchain's): shortest round-trip text, fixed or scientific
// whichever is shorter; a precision in scientific form; reading without locale, leading spaces or '+',
// out-of-range results reported and the value left as it was.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// What the functions above use where the standard library lacks floating-point conversions; built
// everywhere, so the desktop tests hold it to the standard library's results.
namespace charconv_fallback {
std::to_chars_result ToChars(char* first, char* last, double value, bool scientific);
std::to_chars_result ToChars(char* first, char* last, float value, bool scientific);
std::to_chars_result ToChars(char* first, char* last, double value, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
} // namespace charconv_fallback

} // namespace engine
