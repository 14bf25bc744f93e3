#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets share: the input as text, an offscreen application for the readers
// that lay out text, and a scratch folder for the readers that take a file.
namespace fuzzinput {

[[nodiscard]] inline std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Makes the offscreen GUI application once; text fields need one to measure fonts.
void ensureGuiApplication();

// Writes the bytes to NAME in a folder of the process's own and returns the folder.
[[nodiscard]] std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size);

} // namespace fuzzinput
