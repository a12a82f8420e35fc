// assets.h: the pictures and the icon, embedded in the binary at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The bytes of the file of that name in assets/; a missing name is a broken build and aborts.
std::span<const std::uint8_t> asset(std::string_view name);
