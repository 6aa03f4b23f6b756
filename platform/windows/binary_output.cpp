// The tool's standard output and error in binary mode: the C library's text
// mode would put CR before every LF, and traces and reports must be the
// same bytes on every system.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

const int kBinaryOutput = (_setmode(_fileno(stdout), _O_BINARY), _setmode(_fileno(stderr), _O_BINARY));

}  // namespace
