#pragma once
// The program's version as the window caption and the about box show it.

namespace veltran {

inline constexpr const char* kVersion = "3.8.3";
inline constexpr const char* kVersionDate = "09.02.2010";

}  // namespace veltran
