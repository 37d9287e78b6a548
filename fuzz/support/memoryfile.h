#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

// An anonymous file that lives in memory only, reached through its
// /proc/self/fd path, for the loaders that read a named file. A campaign
// must leave nothing behind in the temporary folder however it ends:
// libFuzzer leaves by _Exit on a finding or a timeout, so no clean-up runs.
class MemoryFile
{
public:
    // Aborts when the kernel gives no such file: the run could test nothing.
    explicit MemoryFile(const char* name);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the whole content.
    void write(const std::uint8_t* data, std::size_t size);
    void write(std::string_view text);

    const std::string& path() const { return m_path; }

private:
    int m_descriptor;
    std::string m_path;
};

}  // namespace fuzzsupport
