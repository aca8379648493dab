// A hash of a text that is the same in every run, build and machine (FNV-1a, 32 bits), for the
// names and places that must never move: DOS aliases and the fatal error report's place.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

constexpr std::uint32_t stable_hash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace platform
