// Built like every file of the program but without the sanitizers, whose
// descriptors of global variables name each source file exactly as the
// compiler was given it: what this program holds of its own location is what
// the build's path options leave in any shipped binary.
#include <cstdio>

namespace {
const char* const SourceFile = __FILE__;
}  // namespace

int main()
{
    std::puts(SourceFile);
    return 0;
}
