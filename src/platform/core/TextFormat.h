#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace hh {

// The shortest decimal text that reads back as the same 32-bit float ("1.5", "-2", "0.1").
std::string formatFloatShortest(float value);
// A whole-string float in C locale; nothing on junk or out-of-range text.
std::optional<float> parseFloat(std::string_view text);
std::optional<int> parseInt(std::string_view text);

// Vectors kept in stored preferences as "x|y|z".
std::string formatVectorText(Vec3 v);
std::optional<Vec3> parseVectorText(std::string_view text);

std::vector<std::string> splitString(std::string_view text, char separator);

// The text with every byte that does not start or continue a well-formed UTF-8 sequence (bad
// lead, stray continuation, overlong form, surrogate, past U+10FFFF) replaced by U+FFFD.
std::string replaceInvalidUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);
// The length of the longest prefix of `text` within `maxBytes` that ends on a character boundary.
size_t utf8PrefixWithin(std::string_view text, size_t maxBytes);

// A dotted version of 2 to 4 numeric components; "1.2" and "1.2.0" differ.
class Version {
  public:
    static std::optional<Version> parse(std::string_view text);
    std::string toString() const;
    const std::vector<int>& parts() const { return parts_; }
    friend bool operator==(const Version&, const Version&) = default;
    friend auto operator<=>(const Version&, const Version&) = default;

  private:
    std::vector<int> parts_;
};

}  // namespace hh
