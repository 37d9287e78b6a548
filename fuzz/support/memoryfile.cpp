/*
 * Wraps a memfd descriptor. The constructor makes it and its /proc path, write truncates and
 * refills it, and the destructor closes it, after which the path no longer opens.
 */
#include "memoryfile.h"

#include <cstdlib>

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace fuzzsupport {

MemoryFile::MemoryFile(const char* name)
    : m_descriptor(::memfd_create(name, MFD_CLOEXEC))
{
    if (m_descriptor < 0) {
        std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
}

MemoryFile::~MemoryFile()
{
    ::close(m_descriptor);
}

void MemoryFile::write(const std::uint8_t* data, std::size_t size)
{
    if (::ftruncate(m_descriptor, 0) != 0) {
        std::abort();
    }
    std::size_t written = 0;
    // pwrite may write less than asked, so the loop resumes at the offset written so far; an error
    // or a zero return aborts.
    while (written < size) {
        const ssize_t n = ::pwrite(m_descriptor, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) {
            std::abort();
        }
        written += static_cast<std::size_t>(n);
    }
}

void MemoryFile::write(std::string_view text)
{
    write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace fuzzsupport
