// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace glymora {

std::string CutTo(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

char UpCase866(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (c >= 160 && c <= 175) return static_cast<char>(c - 32);
  if (c >= 224 && c <= 239) return static_cast<char>(c - 80);
  if (c == 241) return static_cast<char>(240);
  return ch;
}

void NormalizeName(std::string& s) {
  std::string kept;
  for (char c : s) {
    if (c != '\0' && c != '\t' && c != ' ') kept += UpCase866(c);
  }
  s = std::move(kept);
}

void TrimLeft(std::string& s) {
  size_t n = 0;
  while (n < s.size() && (s[n] == ' ' || s[n] == '\t')) ++n;
  s.erase(0, n);
}

void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

void TrimSpaces(std::string& s) {
  TrimRight(s);
  TrimLeft(s);
}

namespace {

// x rounded to a whole number, a half to the even one, as the default
// rounding does (nearbyint), for |x| below 2^62. Written out so that the
// program needs no maths library: loading one costs a quarter of what
// starting the program does.
template <class Real>
Real RoundHalfToEven(Real x) {
  auto whole = static_cast<int64_t>(x);            // toward zero
  const Real rest = x - static_cast<Real>(whole);  // exact
  const bool odd = (whole & 1) != 0;
  if (rest > Real{0.5} || (rest == Real{0.5} && odd)) {
    ++whole;
  } else if (rest < Real{-0.5} || (rest == Real{-0.5} && odd)) {
    --whole;
  }
  return static_cast<Real>(whole);
}

}  // namespace

double RoundToReal48(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);  // [0.5, 1)
  return std::ldexp(RoundHalfToEven(std::ldexp(mantissa, 40)), exponent - 40);
}

namespace {

// Each scaling step is done in extended precision and stored back into the
// 6-byte real, which decides the last digit of values like 0.1 or 1/3.
double Scale(double x, long double factor) {
  return RoundToReal48(static_cast<double>(static_cast<long double>(x) * factor));
}

std::string Zeros(long n) {
  if (n < 0) n = 0;
  if (n > 30) n = 30;
  return std::string(static_cast<size_t>(n), '0');
}

}  // namespace

std::string NumberToText(double value) {
  double x = RoundToReal48(value);
  if (x == 0) return "0";
  const std::string sign = x < 0 ? "-" : "";
  x = std::fabs(x);
  long e = 0;
  while (x >= 1.0) {
    x = Scale(x, 0.1L);
    ++e;
  }
  while (x < 0.0999999999L) {
    x = Scale(x, 10.0L);
    --e;
  }
  const long double scaled = static_cast<long double>(x) * 1e9L;
  auto m = static_cast<int64_t>(RoundHalfToEven(scaled));
  std::string digits = std::to_string(m);
  if (digits.size() == 10) ++e;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  const long n = static_cast<long>(digits.size());

  const std::string sci = CutTo(sign + "0." + digits + "e" + std::to_string(e), 30);
  std::string fixed;
  if (e <= 0) {
    fixed = sign + "0." + Zeros(-e) + digits;
  } else if (e < n) {
    fixed = sign + digits.substr(0, static_cast<size_t>(e)) + "." +
            digits.substr(static_cast<size_t>(e));
  } else {
    fixed = sign + digits + Zeros(e - n);
  }
  fixed = CutTo(fixed, 30);
  return sci.size() < fixed.size() ? sci : fixed;
}

namespace {

bool IsNumberChar(char c) {
  return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal real: optional sign, digits with an optional point (at least one
// digit on some side of it), optional exponent with optional sign.
bool IsDecimalReal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

double TextToNumber(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && !(IsNumberChar(s[start]) && s[start] != 'e' && s[start] != 'E')) {
    ++start;
  }
  size_t end = start;
  while (end < s.size() && IsNumberChar(s[end])) ++end;
  const std::string text(s.substr(start, end - start));
  if (!IsDecimalReal(text)) return 0;
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE || !(std::fabs(value) < 1.7e38)) return 0;
  return RoundToReal48(value);
}

}  // namespace glymora
