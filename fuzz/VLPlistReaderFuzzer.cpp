// Fuzzes the property-list reader. For any input: no crash, no hang, no leak; the in-memory
// read and the buffered file read (through a buffer of 1-64 bytes, so that pieces of the input
// straddle refills) agree on the result or both refuse it; whatever reads, writes and reads
// back to the same document.
#include "plist/VLPlistError.h"
#include "plist/VLPlistParser.h"
#include "plist/VLPlistReader.h"
#include "plist/VLPlistTreeBuilder.h"
#include "plist/VLPlistWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

// The document as our writer writes it: compares values, NaN included.
std::optional<std::string> readFromMemory(std::string_view input)
{
    try {
        return VLPlistWriter::write(VLPlistReader::readString(input));
    } catch (const VLPlistError&) {
        return std::nullopt;
    }
}

std::optional<std::string> readThroughFile(std::string_view input, size_t bufferSize)
{
    const int fd = memfd_create("vl-plist-fuzz", MFD_CLOEXEC);
    if (fd < 0 || write(fd, input.data(), input.size()) != ssize_t(input.size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    std::optional<std::string> result;
    try {
        VLPlistTreeBuilder builder;
        VLPlistParser(fd, builder, bufferSize).parse();
        result = VLPlistWriter::write(builder.takeResult());
    } catch (const VLPlistError&) {
    }
    close(fd);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> fromMemory = readFromMemory(input);
    const size_t bufferSize = size == 0 ? 1 : 1 + data[size - 1] % 64;
    const std::optional<std::string> fromFile = readThroughFile(input, bufferSize);
    if (fromMemory.has_value() != fromFile.has_value() ||
        (fromMemory && *fromMemory != *fromFile)) {
        std::fprintf(stderr, "the memory and the file read disagree\n");
        std::abort();
    }
    if (fromMemory) {
        const std::optional<std::string> again = readFromMemory(*fromMemory);
        if (!again || *again != *fromMemory) {
            std::fprintf(stderr, "a written document does not read back the same\n");
            std::abort();
        }
    }
    return 0;
}
